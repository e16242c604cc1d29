# Shared settings of the project's targets: warnings, Qt precompiled headers, and test executables.

function(jxc_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()

# Widget-free libraries precompile the Qt Core/Sql headers, UI libraries add Qt Widgets.
function(jxc_core_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QDateTime>
    <QtCore/QObject> <QtSql/QSqlQuery> <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlRecord>
    <functional> <memory> <optional> <vector>)
endfunction()

function(jxc_widgets_pch target)
  jxc_core_pch(${target})
  target_precompile_headers(${target} PRIVATE <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLayout>)
endfunction()

# One test executable per subsystem; gtest discovery runs at test time so no display is needed at build time.
function(jxc_add_test_executable name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${JXC_TEST_MAIN})
  if(ARG_GUI)
    target_compile_definitions(${name} PRIVATE JXC_TEST_GUI)
  endif()
  target_link_libraries(${name} PRIVATE jxc_testsupport ${ARG_LIBS} GTest::gtest)
  jxc_target_defaults(${name})
  jxc_core_pch(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
