// A variable set for the length of a scope: the constructor gives it the
// value, the destructor puts back what it held before, also when the scope
// ends in an exception. Nested scopes on one variable unwind in order.
#pragma once

#include <utility>

template <class T>
class CZQScopedValue {
public:
  CZQScopedValue(T& at, T value) : m_at(at), m_was(std::exchange(at, std::move(value))) {}
  ~CZQScopedValue() { m_at = std::move(m_was); }
  CZQScopedValue(const CZQScopedValue&) = delete;
  CZQScopedValue& operator=(const CZQScopedValue&) = delete;

private:
  T& m_at;
  T m_was;
};
