#pragma once

#include "platform/rx/Rx.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace rxtest {

// Records what a stream delivers, in order: "1", "2", "|" (completed), "!" (error).
template <typename T> class Recorder {
public:
    std::vector<T> values;
    std::vector<std::string> events;
    int completions = 0;
    int errors = 0;

    platform::rx::Handlers<T> handlers()
    {
        return {.onNext =
                    [this](const T& v) {
                        values.push_back(v);
                        events.push_back(describe(v));
                    },
                .onError =
                    [this](const std::exception_ptr&) {
                        ++errors;
                        events.push_back("!");
                    },
                .onCompleted =
                    [this] {
                        ++completions;
                        events.push_back("|");
                    }};
    }

    template <typename S> platform::rx::Disposable subscribeTo(const S& stream)
    {
        return stream.asObservable().subscribe(handlers());
    }

private:
    static std::string describe(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_convertible_v<T, std::string>) {
            return std::string(value);
        } else {
            return "v";
        }
    }
};

inline std::exception_ptr testError()
{
    return std::make_exception_ptr(std::runtime_error("test error"));
}

using Events = std::vector<std::string>;

// Feeds a script into a subject: values, "|" to complete, "!" to fail.
inline void feed(const platform::rx::PublishSubject<int>& subject, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        if (step == "|") {
            subject.onCompleted();
        } else if (step == "!") {
            subject.onError(testError());
        } else {
            subject.onNext(std::stoi(step));
        }
    }
}

} // namespace rxtest
