#pragma once

#include <concepts>
#include <typeinfo>

class ZRActivity;

// What every per-application extractor is: a class without state, never
// instantiated, with one class method
//
//     static void writeDetailsForActivity(ZRActivity& activity);
//
// that fills or corrects the sample's details in place (window title, document
// path, document title, path components, private flag). It may read the
// activity's accessibility windows, application and bundle identifier.
template <typename T>
concept ZRApplicationInfoExtractor = requires(ZRActivity& activity)
{
    {
        T::writeDetailsForActivity(activity)
        } -> std::same_as<void>;
};

// An extractor class as the registry keeps it: which class it is and its class
// method. Made from any type with of<T>(); a type that is no extractor gives a
// class without a method, which the registry refuses.
struct ZRApplicationInfoExtractorClass {
    using WriteDetails = void (*)(ZRActivity&);

    const std::type_info* type = nullptr;
    WriteDetails writeDetailsForActivity = nullptr;

    bool conformsToProtocol() const { return type && writeDetailsForActivity; }

    template <typename T> static ZRApplicationInfoExtractorClass of()
    {
        if constexpr (ZRApplicationInfoExtractor<T>)
            return {&typeid(T), &T::writeDetailsForActivity};
        else
            return {&typeid(T), nullptr};
    }

    friend bool operator==(const ZRApplicationInfoExtractorClass& a, const ZRApplicationInfoExtractorClass& b)
    {
        if (!a.type || !b.type) return a.type == b.type;
        return *a.type == *b.type;
    }
};
