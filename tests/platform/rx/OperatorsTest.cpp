#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

using namespace platform::rx;
using rxtest::Events;
using rxtest::Recorder;

namespace {

struct UnaryCase {
    const char* name;
    std::function<Observable<int>(const Observable<int>&)> apply;
    std::vector<std::string> input;
    Events expected;
};

} // namespace

TEST(OperatorTest, ValuesAndEndsOfSingleInputOperators)
{
    const std::vector<UnaryCase> cases = {
        {"map",
         [](const Observable<int>& s) { return s.map([](int v) { return v * 2; }); },
         {"1", "2", "|"},
         {"2", "4", "|"}},
        {"map forwards an error",
         [](const Observable<int>& s) { return s.map([](int v) { return v; }); },
         {"1", "!", "2"},
         {"1", "!"}},
        {"filter",
         [](const Observable<int>& s) { return s.filter([](int v) { return v % 2 == 1; }); },
         {"1", "2", "3", "|"},
         {"1", "3", "|"}},
        {"compactMap skips absent results",
         [](const Observable<int>& s) {
             return s.compactMap([](int v) { return v > 1 ? std::optional<int>(v * 10) : std::nullopt; });
         },
         {"1", "2", "1", "3", "|"},
         {"20", "30", "|"}},
        {"distinctUntilChanged drops only a repeat of the one before",
         [](const Observable<int>& s) { return s.distinctUntilChanged(); },
         {"1", "1", "2", "1", "1", "|"},
         {"1", "2", "1", "|"}},
        {"distinctUntilChanged with a comparator",
         [](const Observable<int>& s) {
             return s.distinctUntilChanged([](int a, int b) { return a / 10 == b / 10; });
         },
         {"11", "12", "25", "29", "13"},
         {"11", "25", "13"}},
        {"startWith goes first",
         [](const Observable<int>& s) { return s.startWith(7, 8); },
         {"1", "|"},
         {"7", "8", "1", "|"}},
        {"take(1) completes after the first value",
         [](const Observable<int>& s) { return s.take(1); },
         {"5", "6", "|"},
         {"5", "|"}},
        {"take(2) of a shorter stream",
         [](const Observable<int>& s) { return s.take(2); },
         {"5", "|"},
         {"5", "|"}},
        {"take(0) completes at once", [](const Observable<int>& s) { return s.take(0); }, {"5"}, {"|"}},
        {"a throwing selector becomes an error",
         [](const Observable<int>& s) {
             return s.map([](int v) {
                 if (v == 2) throw std::runtime_error("two");
                 return v;
             });
         },
         {"1", "2", "3"},
         {"1", "!"}},
        {"catchErrorJustReturn",
         [](const Observable<int>& s) { return s.catchErrorJustReturn(-1); },
         {"1", "!"},
         {"1", "-1", "|"}},
        {"catchError continues with the fallback",
         [](const Observable<int>& s) {
             return s.catchError([](const std::exception_ptr&) { return of(8, 9); });
         },
         {"1", "!", "2"},
         {"1", "8", "9", "|"}},
        {"withoutDependencies delivers its input",
         [](const Observable<int>& s) { return s.withoutDependencies(); },
         {"1", "1", "2", "|"},
         {"1", "1", "2", "|"}},
        {"withIndirectDependency delivers its input and leaves the other alone",
         [](const Observable<int>& s) {
             return s.withIndirectDependency(Observable<int>::create([](Observer<int>) -> Disposable {
                 ADD_FAILURE() << "the other stream was subscribed";
                 return {};
             }));
         },
         {"3", "2", "|"},
         {"3", "2", "|"}},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PublishSubject<int> subject;
        Recorder<int> recorder;
        recorder.subscribeTo(c.apply(subject.asObservable()));
        rxtest::feed(subject, c.input);
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST(OperatorTest, TakeOneEndsItsSubscriptionAbove)
{
    PublishSubject<int> subject;
    Recorder<int> recorder;
    recorder.subscribeTo(subject.asObservable().take(1));
    EXPECT_TRUE(subject.hasObservers());
    subject.onNext(1);
    EXPECT_FALSE(subject.hasObservers());

    // A relay delivers during subscribe: the handle above arrives after the value and
    // is ended on arrival.
    BehaviorRelay<int> relay(4);
    int subscriptions = 0;
    int disposals = 0;
    const Observable<int> counted = Observable<int>::create([&](Observer<int> observer) {
        ++subscriptions;
        const Disposable inner =
            relay.asObservable().subscribe([observer](const int& v) { observer.onNext(v); });
        return Disposable::create([&disposals, inner] {
            ++disposals;
            inner.dispose();
        });
    });
    Recorder<int> first;
    first.subscribeTo(counted.take(1));
    relay.accept(5);
    EXPECT_EQ(first.events, (Events{"4", "|"}));
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(disposals, 1);
}

TEST(CreationTest, JustOfEmptyNeverDeliverInsideSubscribe)
{
    Recorder<int> fromJust;
    Recorder<int> fromOf;
    Recorder<int> fromEmpty;
    Recorder<int> fromNever;
    Recorder<int> fromError;
    fromJust.subscribeTo(just(1));
    fromOf.subscribeTo(of(1, 2, 3));
    fromEmpty.subscribeTo(empty<int>());
    const Disposable n = fromNever.subscribeTo(never<int>());
    fromError.subscribeTo(error<int>(rxtest::testError()));
    EXPECT_EQ(fromJust.events, (Events{"1", "|"}));
    EXPECT_EQ(fromOf.events, (Events{"1", "2", "3", "|"}));
    EXPECT_EQ(fromEmpty.events, (Events{"|"}));
    EXPECT_TRUE(fromNever.events.empty());
    EXPECT_EQ(fromError.events, (Events{"!"}));

    // A created stream keeps to the order of events whatever its function does.
    Recorder<int> created;
    created.subscribeTo(Observable<int>::create([](Observer<int> o) {
        o.onNext(1);
        o.onCompleted();
        o.onNext(2);
        o.onError(rxtest::testError());
    }));
    EXPECT_EQ(created.events, (Events{"1", "|"}));
}

TEST(MergeTest, InterleavesAndCompletesWhenAllHave)
{
    PublishSubject<int> a;
    PublishSubject<int> b;
    Recorder<int> recorder;
    recorder.subscribeTo(merge(a.asObservable(), b.asObservable(), just(0)));
    a.onNext(1);
    b.onNext(2);
    a.onCompleted();
    b.onNext(3);
    EXPECT_EQ(recorder.events, (Events{"0", "1", "2", "3"}));
    b.onCompleted();
    EXPECT_EQ(recorder.events.back(), "|");

    PublishSubject<int> c;
    PublishSubject<int> d;
    Recorder<int> failing;
    failing.subscribeTo(merge(c.asObservable(), d.asObservable()));
    c.onError(rxtest::testError());
    d.onNext(1);
    EXPECT_EQ(failing.events, (Events{"!"}));
    EXPECT_FALSE(d.hasObservers());
}

namespace {
struct CombineCase {
    const char* name;
    std::vector<std::pair<int, std::string>> steps; // (input 0/1/2, step)
    Events expected;
};
} // namespace

TEST(CombineLatestTest, ValuesAndEnds)
{
    const std::vector<CombineCase> cases = {
        {"nothing until every input has a value", {{0, "1"}, {0, "2"}, {1, "10"}, {2, "100"}}, {"112"}},
        {"then every value of any input",
         {{0, "1"}, {1, "10"}, {2, "100"}, {1, "20"}, {0, "3"}},
         {"111", "121", "123"}},
        {"an input that ends without a value ends the result at once", {{0, "1"}, {1, "|"}}, {"|"}},
        {"completes once all inputs have",
         {{0, "1"}, {1, "10"}, {2, "100"}, {0, "|"}, {1, "|"}, {2, "200"}, {2, "|"}},
         {"111", "211", "|"}},
        {"an error of any input", {{0, "1"}, {2, "!"}, {1, "10"}}, {"!"}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PublishSubject<int>> inputs(3);
        Recorder<int> recorder;
        recorder.subscribeTo(combineLatest(inputs[0].asObservable(), inputs[1].asObservable(),
                                           inputs[2].asObservable(),
                                           [](int a, int b, int c) { return a + b + c; }));
        for (const auto& [input, step] : c.steps)
            rxtest::feed(inputs[input], {step});
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST(CombineLatestTest, TwoAndFourInputsTuplesRelaysAndTheDebouncingOption)
{
    BehaviorRelay<int> a(1);
    BehaviorRelay<QString> b(QStringLiteral("x"));
    BehaviorRelay<bool> c(false);
    BehaviorRelay<double> d(0.5);
    std::vector<std::tuple<int, QString>> pairs;
    std::vector<QString> fours;
    const Disposable two = combineLatest(a, b).subscribe([&](const auto& t) { pairs.push_back(t); });
    for (DependencyDebouncing option : {DependencyDebouncing::off, DependencyDebouncing::on}) {
        fours.clear();
        DisposeBag bag;
        combineLatest(
            a, b, c, d,
            [](int i, const QString& s, bool f, double x) {
                return QStringLiteral("%1%2%3%4").arg(i).arg(s, f ? "true" : "false").arg(x);
            },
            option)
            .subscribe([&](const QString& s) { fours.push_back(s); })
            .disposed(bag);
        c.accept(true);
        c.accept(false);
        EXPECT_EQ(fours, (std::vector<QString>{"1xfalse0.5", "1xtrue0.5", "1xfalse0.5"}));
    }
    a.accept(2);
    EXPECT_EQ(pairs,
              (std::vector<std::tuple<int, QString>>{{1, QStringLiteral("x")}, {2, QStringLiteral("x")}}));
}

TEST(FlatMapLatestTest, SwitchesToANewInnerForEveryOuterValueAlsoAnEqualOne)
{
    PublishSubject<int> outer;
    std::map<int, PublishSubject<int>> inners;
    int subscribed = 0;
    Recorder<int> recorder;
    recorder.subscribeTo(outer.asObservable().flatMapLatest([&](int key) {
        ++subscribed;
        return inners[key].asObservable().map([key](int v) { return key * 100 + v; });
    }));
    outer.onNext(1);
    inners[1].onNext(1);
    outer.onNext(1); // equal value: a new inner all the same
    EXPECT_EQ(subscribed, 2);
    inners[1].onNext(2);
    outer.onNext(2);
    inners[1].onNext(3); // the old inner is no longer heard
    EXPECT_FALSE(inners[1].hasObservers());
    inners[2].onCompleted(); // an inner's end does not end the result
    outer.onNext(3);
    inners[3].onNext(1);
    EXPECT_EQ(recorder.events, (Events{"101", "102", "301"}));

    outer.onCompleted(); // waits for the latest inner
    EXPECT_EQ(recorder.completions, 0);
    inners[3].onCompleted();
    EXPECT_EQ(recorder.completions, 1);
}

TEST(FlatMapLatestTest, EndsAndErrorsAndSwitchLatest)
{
    // The outer ends while no inner runs: the result ends.
    Recorder<int> afterInnerEnded;
    afterInnerEnded.subscribeTo(of(1, 2).flatMapLatest([](int v) { return just(v * 10); }));
    EXPECT_EQ(afterInnerEnded.events, (Events{"10", "20", "|"}));

    // An inner error ends the result and the outer subscription.
    PublishSubject<int> outer;
    Recorder<int> failed;
    failed.subscribeTo(
        outer.asObservable().flatMapLatest([](int) { return error<int>(rxtest::testError()); }));
    outer.onNext(1);
    EXPECT_EQ(failed.events, (Events{"!"}));
    EXPECT_FALSE(outer.hasObservers());

    PublishSubject<Observable<int>> streams;
    PublishSubject<int> first;
    Recorder<int> switched;
    switched.subscribeTo(streams.asObservable().switchLatest());
    streams.onNext(first.asObservable());
    first.onNext(1);
    streams.onNext(just(2));
    first.onNext(3);
    EXPECT_EQ(switched.events, (Events{"1", "2"}));
}
