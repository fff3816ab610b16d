// Tests for viewing a file's bytes in memory: what the view holds, and when there is none.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;
using test::write_file;

TEST(FileView, HoldsTheFileAsItStoodAndOutlivesIt) {
  TempDir dir;
  const std::string bytes = std::string("first\0line\n", 11) + std::string(10000, 'x');
  write_file(dir.file("f"), bytes);
  PosixFiles files;
  std::unique_ptr<File> file = files.open_read(dir.file("f")).value_or(nullptr);
  ASSERT_TRUE(file);
  std::unique_ptr<FileView> view = file->view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->bytes(), bytes);
  // The view leaves the position alone: a read still starts at the start.
  char first[5];
  ASSERT_EQ(file->read(first, sizeof first).value_or(0), 5u);
  EXPECT_EQ(std::string(first, 5), "first");
  // Closed, and a new file put in its place: the view keeps the old bytes.
  file.reset();
  write_file(dir.file("f.new"), "new");
  ASSERT_EQ(std::rename(dir.file("f.new").c_str(), dir.file("f").c_str()), 0);
  EXPECT_EQ(view->bytes(), bytes);
}

TEST(FileView, AnEmptyFileIsAnEmptyView) {
  TempDir dir;
  write_file(dir.file("empty"), "");
  PosixFiles files;
  std::unique_ptr<File> file = files.open_read(dir.file("empty")).value_or(nullptr);
  ASSERT_TRUE(file);
  std::unique_ptr<FileView> view = file->view();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->bytes().empty());
}

TEST(FileView, AFileOpenForWritingOnlyOrClosedHasNone) {
  TempDir dir;
  PosixFiles files;
  std::unique_ptr<File> written = files.create(dir.file("w")).value_or(nullptr);
  ASSERT_TRUE(written);
  ASSERT_TRUE(written->write("abc", 3));
  EXPECT_FALSE(written->view());
  ASSERT_TRUE(written->close());
  std::unique_ptr<File> read = files.open_read(dir.file("w")).value_or(nullptr);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->close());
  EXPECT_FALSE(read->view());
}

}  // namespace
}  // namespace mivo
