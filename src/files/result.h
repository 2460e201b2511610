// The one way a step below the windows says it failed: a `Result<T>` holds
// either the value or a `Failure` with one line that says why (Persian
// wherever a clerk may read it). `Status` is a `Result` with no value.
//
//   Result<Records> r = open(path);
//   if (!r) return r.failure();          // pass the reason on
//   use(*r);
//
// A failure is never empty: `fail("")` is a programming error and asserts.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace vestara {

struct Failure {
  std::string reason;
};

/// A failure with `reason`.
inline Failure fail(std::string reason) {
  assert(!reason.empty());
  return Failure{std::move(reason)};
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Failure failure) : v_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const { return std::get<1>(v_); }
  /// Why it failed; empty when it did not.
  const std::string& reason() const {
    static const std::string none;
    return ok() ? none : failure().reason;
  }

 private:
  std::variant<T, Failure> v_;
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  Status(Failure failure) : failure_(std::move(failure.reason)) {}  // NOLINT: implicit on purpose
  template <typename T>
  Status(const Result<T>& result) : failure_(result.reason()) {}  // NOLINT

  static Status success() { return {}; }
  bool ok() const { return failure_.empty(); }
  explicit operator bool() const { return ok(); }
  /// Why it failed; empty when it did not.
  const std::string& reason() const { return failure_; }
  Failure failure() const { return Failure{failure_}; }

 private:
  std::string failure_;
};

}  // namespace vestara
