#pragma once
// A value, or the French message saying why it could not be made.
#include <optional>
#include <string>
#include <utility>

namespace bativa::core::pdf {

struct Failure {
    std::string message;
};

// Usage: if (auto r = f()) use(*r); else show(r.error());
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.message)) {}

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    const std::string& error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

}  // namespace bativa::core::pdf
