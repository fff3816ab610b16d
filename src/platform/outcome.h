// How an operation went, as a value every layer returns: done (perhaps with a note for the message
// line), or not done, with what the user is told, the kind of failure and the system's reason.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace mivo {

// The kind of a failure, for a caller that does something else for each
// kind; most failures are just `failed`.
enum class Failure : std::uint8_t {
  none,         // it was done
  failed,       // it was not done
  refused,      // nothing was done: what was asked cannot be done as things stand
  invalid,      // what was read does not follow its format
  not_created,  // nothing was written: the file to write could not be made or opened
  part_way,     // it stopped after part of the work, which stays as it was written
  busy,         // another process held what was needed for the whole wait
  unavailable,  // what was needed is not there and cannot be made, opened or used here
  not_regular,  // a link, a folder, a FIFO or a device stands where a regular file is needed
};

class Outcome {
 public:
  // A text an outcome carries. A constant (a string literal, or a
  // std::string_view of one) is kept as a view and costs nothing; a text made
  // for the occasion comes as a std::string and is kept. A view of anything
  // that does not outlive the outcome must come as a std::string.
  class Text {
   public:
    constexpr Text() = default;
    constexpr Text(std::string_view constant) : text_(constant) {}  // NOLINT(google-explicit-constructor)
    template <std::size_t N>
    constexpr Text(const char (&constant)[N]) : text_(std::string_view(constant, N - 1)) {}  // NOLINT
    Text(std::string made) : text_(std::move(made)) {}  // NOLINT(google-explicit-constructor)

    std::string_view view() const {
      if (const std::string_view* constant = std::get_if<std::string_view>(&text_)) return *constant;
      return std::get<std::string>(text_);
    }

   private:
    std::variant<std::string_view, std::string> text_;
  };

  // Done, with nothing to tell.
  Outcome() = default;

  // Done, with a note for the message line: a name or a text that found no
  // room while the rest went on, a database opened again.
  static Outcome noted(Text note) { return Outcome(Failure::none, std::move(note)); }
  // Not done: what the user is told (empty when a caller words it, as for a
  // failure of the files, which only give the system's reason), and the kind.
  static Outcome failed(Text message = {}, Failure kind = Failure::failed) {
    assert(kind != Failure::none);
    return Outcome(kind, std::move(message));
  }

  // The same failure with why it happened in the system's words ("No such
  // file or directory"), which a caller shows after the message where it has
  // room for them.
  Outcome with_reason(Text reason) && {
    reason_ = std::move(reason);
    return std::move(*this);
  }
  // The same failure with the reason of the failure that caused it: its
  // reason, or, when it has none, its message.
  Outcome caused_by(const Outcome& cause) && {
    reason_ = cause.reason_.view().empty() ? cause.message_ : cause.reason_;
    return std::move(*this);
  }

  bool ok() const { return failure_ == Failure::none; }
  explicit operator bool() const { return ok(); }
  // Failure::none when it was done.
  Failure failure() const { return failure_; }
  // What the user is told: what went wrong, or the note of what was done;
  // empty when there is nothing to tell.
  std::string_view message() const { return message_.view(); }
  // The system's words for why it failed; empty when it gave none.
  std::string_view reason() const { return reason_.view(); }

 private:
  Outcome(Failure failure, Text message) : failure_(failure), message_(std::move(message)) {}

  Failure failure_ = Failure::none;
  Text message_;
  Text reason_;
};

// A value, or the failure that left none. A value may come with a note as
// well (Outcome::noted).
template <typename T>
class Result {
 public:
  // Done: the value (anything that converts to T).
  template <typename U = T>
    requires(std::is_convertible_v<U &&, T> && !std::is_same_v<std::remove_cvref_t<U>, Outcome>)
  Result(U&& value) : value_(std::forward<U>(value)) {}  // NOLINT(google-explicit-constructor)
  // Done, with a note.
  Result(T value, Outcome note) : outcome_(std::move(note)), value_(std::move(value)) { assert(outcome_.ok()); }
  // Not done: a failure.
  Result(Outcome failure) : outcome_(std::move(failure)) { assert(!outcome_.ok()); }  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The value; only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // The value, or `other` when there is none.
  T value_or(T other) const& { return value_ ? *value_ : std::move(other); }
  T value_or(T other) && { return value_ ? std::move(*value_) : std::move(other); }

  // How it went, with its note or its failure.
  const Outcome& outcome() const { return outcome_; }
  Failure failure() const { return outcome_.failure(); }
  std::string_view message() const { return outcome_.message(); }
  std::string_view reason() const { return outcome_.reason(); }

 private:
  Outcome outcome_;
  std::optional<T> value_;
};

}  // namespace mivo
