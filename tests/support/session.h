// The program's object graph without a database on disk: a fresh editing
// session on a MemoryTerminal, for tests of the editor, the dialogs and the
// commands. It is the application's own Workspace; its sheets file would be
// in a scratch folder.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "support/memory_terminal.h"

namespace mivo::test {

struct Session {
  explicit Session(const std::vector<std::string>& field_names = {"name", "city", "phone"}) {
    std::string block = header_block(field_names);
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
    // The main menu's commands only say that they ran.
    main_menu.commands = MainMenuCommands{
        [this] { commands_run.push_back("load"); },  [this] { commands_run.push_back("save"); },
        [this] { commands_run.push_back("print"); }, [this] { commands_run.push_back("setup"); },
        [this] { commands_run.push_back("erase"); }, [this] { commands_run.push_back("new"); },
        [this] { commands_run.push_back("remove"); }, [this] { commands_run.push_back("layout"); },
    };
  }

  // Uses the zoom-mode layout of 64 by 18.
  void zoom() { screen.set_geometry(Geometry::for_zoom(true)); }

  // A field on the sheet, linked; literals own their text, database fields
  // refer to the catalogue's name.
  SheetField* add(std::int16_t kind, int column, int line, int length, const char* text) {
    SheetField* f =
        sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true).value_or(nullptr);
    f->kind = kind;
    f->length = static_cast<std::int16_t>(length);
    f->text = kind == FIELD_LITERAL ? sheet.keep_text(text).value_or(nullptr) : sheet.find_catalogue_name(text);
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

  TempDir dir;
  MemoryTerminal term;
  FakePlatform platform;
  Settings settings;
  Catalogue catalogue;
  RecordAccess records;
  Workspace workspace{term, platform, settings, catalogue, records, dir.file("db"), false};
  Screen& screen = workspace.screen;
  Sheet& sheet = workspace.sheet;
  SheetView& view = workspace.view;
  FieldDialogs& dialogs = workspace.dialogs;
  MainMenu& main_menu = workspace.main_menu;
  Editor& editor = workspace.editor;
  std::vector<std::string> commands_run;
};

}  // namespace mivo::test
