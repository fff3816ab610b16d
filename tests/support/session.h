// The program's object graph without files: a fresh editing session on a
// MemoryTerminal, for tests of the editor, the dialogs and the commands.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "db/catalogue.h"
#include "sheet/editor.h"
#include "sheet/field_dialogs.h"
#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
#include "support/fixtures.h"
#include "support/memory_terminal.h"
#include "ui/screen.h"

namespace mivo::test {

struct Session {
  explicit Session(const std::vector<std::string>& field_names = {"name", "city", "phone"}) {
    std::string block = header_block(field_names);
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }

  // Uses the zoom-mode layout of 64 by 18.
  void zoom() { screen.set_geometry(Geometry::for_zoom(true)); }

  // A field on the sheet, linked; literals own their text, database fields
  // refer to the catalogue's name.
  SheetField* add(std::int16_t kind, int column, int line, int length, const char* text) {
    SheetField* f =
        sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true).field;
    f->kind = kind;
    f->length = static_cast<std::int16_t>(length);
    f->text = kind == FIELD_LITERAL ? sheet.keep_text(text).text : sheet.find_catalogue_name(text);
    return f;
  }

  // Runs the editor on the keys, then quits: Escape, "q", and "y" in case
  // the sheet was modified and the abandon question comes.
  void edit(const std::string& keys) {
    term.push_keys(keys + "<Esc>qy");
    editor.run_editor();
  }

  std::string message() const { return screen.message_shown().value_or("(none)"); }
  // The fields of a line, front first, as "column:length:text".
  std::vector<std::string> fields_of(int line) const {
    std::vector<std::string> out;
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      out.push_back(std::to_string(f->column) + ":" + std::to_string(f->length) + ":" +
                    (f->text != nullptr ? f->text : "-"));
    }
    return out;
  }

  MemoryTerminal term;
  Settings settings;
  Screen screen{term, settings};
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetView view{screen, sheet};
  FieldDialogs dialogs{screen, sheet, view, catalogue};
  std::vector<std::string> commands_run;
  MainMenu main_menu{screen, view.repaint(),
                     MainMenuCommands{
                         [this] { commands_run.push_back("load"); },
                         [this] { commands_run.push_back("save"); },
                         [this] { commands_run.push_back("print"); },
                         [this] { commands_run.push_back("setup"); },
                         [this] { commands_run.push_back("erase"); },
                         [this] { commands_run.push_back("new"); },
                         [this] { commands_run.push_back("remove"); },
                     }};
  Editor editor{screen, sheet, view, dialogs, [this] { return main_menu.run(); }};
};

}  // namespace mivo::test
