#pragma once

#include <QString>

#include <utility>

namespace platform::ax {

// Outcome of one accessibility call. The callers above this layer tell apart a
// value that is not there (noValue, attributeUnsupported) from an application
// that is gone (invalidElement) or did not answer in time (timedOut,
// cannotComplete), and a desktop without accessibility (apiDisabled).
// The numbers are stable: they are stored and logged as integers.
enum class Error : int {
    success = 0,
    failure = 1,
    illegalArgument = 2,
    invalidElement = 3,
    cannotComplete = 4,
    timedOut = 5,
    attributeUnsupported = 6,
    actionUnsupported = 7,
    notImplemented = 8,
    apiDisabled = 9,
    noValue = 10,
};

QString errorName(Error error);
// The error of the given name (as errorName() writes it); false when unknown.
bool errorFromName(const QString& name, Error& error);

// An error code with the value that came with it (meaningful on success only).
template <typename T> struct Result {
    Error error = Error::failure;
    T value{};

    bool ok() const { return error == Error::success; }

    static Result success(T v) { return Result{Error::success, std::move(v)}; }
    static Result failed(Error e) { return Result{e, T{}}; }
};

}  // namespace platform::ax
