// Tests for the outcome of an operation and the result that carries a value.
#include "platform/outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace mivo {
namespace {

// Checks how an operation reports success or failure, and how a value travels with that report. An
// Outcome holds a failure kind, a message and a reason; with_reason and caused_by fill in the
// reason after the outcome is made. A Result is built from either a value or a failed Outcome, and
// answers the same questions about failure, message and reason. The tests also cover who owns the
// text and the value: this constant is viewed in place, built strings are kept, and a move-only
// value can be moved out.
constexpr std::string_view CONSTANT = "Cannot open report file";

TEST(Outcome, DoneTellsNothingAndANoteIsDoneAllTheSame) {
  const Outcome done;
  EXPECT_TRUE(done.ok());
  EXPECT_TRUE(static_cast<bool>(done));
  EXPECT_EQ(done.failure(), Failure::none);
  EXPECT_EQ(done.message(), "");
  EXPECT_EQ(done.reason(), "");

  const Outcome noted = Outcome::noted("Database changed by another program -- opened again");
  EXPECT_TRUE(noted.ok());
  EXPECT_EQ(noted.failure(), Failure::none);
  EXPECT_EQ(noted.message(), "Database changed by another program -- opened again");
}

TEST(Outcome, AConstantIsViewedWhereItIsAndAMadeTextIsKept) {
  const Outcome constant = Outcome::failed(CONSTANT, Failure::not_created);
  EXPECT_FALSE(constant.ok());
  EXPECT_EQ(constant.failure(), Failure::not_created);
  // The very bytes of the constant: nothing was copied.
  EXPECT_EQ(constant.message().data(), CONSTANT.data());

  Outcome kept;
  {
    std::string name = "demo.rpt";
    kept = Outcome::failed("cannot write " + name);
    // The message was built in a temporary string; overwriting name and then leaving its scope
    // shows that the message depends on neither.
    name.assign(name.size(), 'x');
  }
  EXPECT_EQ(kept.message(), "cannot write demo.rpt");
  // A copy holds its own text, and so does what it was copied from.
  Outcome copy = kept;
  // Resetting the source drops its text, so a copy that merely viewed that text would no longer
  // match.
  kept = Outcome();
  EXPECT_EQ(copy.message(), "cannot write demo.rpt");
}

TEST(Outcome, AReasonComesFromTheSystemOrFromTheFailureThatCausedIt) {
  // With neither message nor kind given, the outcome is still a failure; the reason alone carries
  // the text.
  const Outcome of_files = Outcome::failed().with_reason(std::string("No such file or directory"));
  EXPECT_FALSE(of_files.ok());
  EXPECT_EQ(of_files.message(), "");
  EXPECT_EQ(of_files.reason(), "No such file or directory");

  struct Case {
    const char* what;
    Outcome cause;
    std::string_view reason;
  };
  const Case cases[] = {
      {"the cause's reason", Outcome::failed("open").with_reason("Permission denied"), "Permission denied"},
      {"the cause's message when it has no reason", Outcome::failed("database busy"), "database busy"},
      {"nothing when the cause says nothing", Outcome::failed(), ""},
  };
  for (const Case& c : cases) {
    // caused_by fills only the reason: the cause's own reason comes first, then its message. With
    // a cause of "database busy" and no reason, that message becomes the reason, while the outer
    // message and Failure::busy stay as they were.
    Outcome caused = Outcome::failed("could not open database", Failure::busy).caused_by(c.cause);
    EXPECT_EQ(caused.message(), "could not open database") << c.what;
    EXPECT_EQ(caused.failure(), Failure::busy) << c.what;
    EXPECT_EQ(caused.reason(), c.reason) << c.what;
  }
}

TEST(Result, HoldsTheValueOrTheFailureAndANoteWithAValue) {
  Result<int> done = 7;
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(*done, 7);
  EXPECT_EQ(done.message(), "");

  Result<int> noted(3, Outcome::noted("Warning: out-of-range values ignored"));
  ASSERT_TRUE(noted.ok());
  EXPECT_EQ(*noted, 3);
  EXPECT_EQ(noted.message(), "Warning: out-of-range values ignored");

  // No kind is passed here, so the failure reads as Failure::failed, and the message and reason
  // pass unchanged from the Outcome into the Result.
  Result<int> failed = Outcome::failed("Not enough memory for new field").with_reason("full");
  EXPECT_FALSE(failed.ok());
  EXPECT_FALSE(static_cast<bool>(failed));
  EXPECT_EQ(failed.failure(), Failure::failed);
  EXPECT_EQ(failed.message(), "Not enough memory for new field");
  EXPECT_EQ(failed.reason(), "full");
  EXPECT_EQ(failed.value_or(-1), -1);
  EXPECT_EQ(done.value_or(-1), 7);
}

struct Base {
  // Needed because unique_ptr<Base> deletes a Derived through a Base pointer.
  virtual ~Base() = default;
  virtual int n() const { return 1; }
};
struct Derived : Base {
  int n() const override { return 2; }
};

TEST(Result, TakesAValueThatConvertsAndGivesItUp) {
  Result<std::unique_ptr<Base>> made = std::make_unique<Derived>();
  ASSERT_TRUE(made.ok());
  EXPECT_EQ((*made)->n(), 2);
  // Dereferencing gives the stored pointer itself, so moving from it hands over ownership; n()
  // still answers 2 because the Derived object is the same one.
  std::unique_ptr<Base> taken = std::move(*made);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->n(), 2);

  Result<std::unique_ptr<Base>> none = Outcome::failed(CONSTANT, Failure::not_regular);
  EXPECT_EQ(none.failure(), Failure::not_regular);
  // The Result is moved because a unique_ptr cannot be copied out of it.
  EXPECT_EQ(std::move(none).value_or(nullptr), nullptr);
}

}  // namespace
}  // namespace mivo
