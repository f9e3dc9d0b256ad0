// Included first by a generated batch source, which then includes several
// test files: each file's QTEST_MAIN registers its test class under the
// file's name instead of defining main(). The batch's main() (TestBatchMain.cpp)
// runs the one test its program was started as.
#pragma once
#include <QtTest/QtTest>

namespace rf_test {
using TestRun = int (*)(int argc, char** argv);
struct TestRegistration {
    TestRegistration(const char* sourceFile, TestRun run);
};
}

#define RF_TEST_CONCAT2(a, b) a##b
#define RF_TEST_CONCAT(a, b) RF_TEST_CONCAT2(a, b)
#define RF_TEST_REGISTER(body) \
    static const ::rf_test::TestRegistration RF_TEST_CONCAT(rfTestRegistration, __COUNTER__)( \
        __FILE__, [](int argc, char** argv) -> int { body })

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) RF_TEST_REGISTER(QTEST_MAIN_IMPL(TestObject));

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject) RF_TEST_REGISTER( \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
    QCoreApplication app(argc, argv); \
    app.setAttribute(Qt::AA_Use96Dpi, true); \
    TestObject tc; \
    QTEST_SET_MAIN_SOURCE_PATH \
    return QTest::qExec(&tc, argc, argv););
