#pragma once
// The test files of one folder are linked into one program, tests_<folder>,
// so that the libraries are linked once per folder instead of once per file.
// A test file ends with MIRL_TEST_MAIN(Class) or MIRL_TEST_GUILESS_MAIN(Class)
// where a lone Qt Test program has QTEST_MAIN / QTEST_GUILESS_MAIN; the
// program runs the one test named by its first argument (the file's name or
// the class's), set up exactly as those Qt macros would:
//   tests_data tst_schema [Qt Test options]
#include <QtTest/qtest.h>

namespace testmain {
using Run = int (*)(int argc, char* argv[]);
// Registers a test under its file's base name and its class name.
bool add(const char* file, const char* className, Run run);
}

#define MIRL_TEST_MAIN_WRAPPER(TestObject, ...)                                    \
    static int mirlRun##TestObject(int argc, char* argv[])                         \
    {                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();         \
        __VA_ARGS__                                                                \
        TestObject tc;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QTest::qExec(&tc, argc, argv);                                      \
    }                                                                              \
    [[maybe_unused]] static const bool mirlAdded##TestObject =                     \
        testmain::add(__FILE__, #TestObject, mirlRun##TestObject);

// QApplication where the test is compiled with Qt Widgets, as QTEST_MAIN.
#define MIRL_TEST_MAIN(TestObject) MIRL_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define MIRL_TEST_GUILESS_MAIN(TestObject) \
    MIRL_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
