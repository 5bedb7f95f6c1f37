# Precompiled headers: the standard and Qt headers (and, for the tests, GoogleTest and QtTest) that
# nearly every unit includes are parsed once per target instead of once per unit. A unit still includes
# what it uses itself; the list only has to stay true to what is common, not complete.
set(SELVANE_PCH_STD
  <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <set> <string>
  <utility> <vector>)
set(SELVANE_PCH_QT_CORE
  <QtCore/QByteArray> <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList>
  <QtCore/QTimer> <QtCore/QVariant>)
set(SELVANE_PCH_QT_WIDGETS
  <QtGui/QAction> <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu>
  <QtWidgets/QPushButton> <QtWidgets/QWidget>)
set(SELVANE_PCH_TESTS <gtest/gtest.h> <QtTest/QTest>)

# selvane_precompile(target [WIDGETS] [TESTS]): the standard and Qt Core list, with the widget and the
# test lists when asked for.
function(selvane_precompile target)
  cmake_parse_arguments(PCH "WIDGETS;TESTS" "" "" ${ARGN})
  set(headers ${SELVANE_PCH_STD} ${SELVANE_PCH_QT_CORE})
  if(PCH_WIDGETS)
    list(APPEND headers ${SELVANE_PCH_QT_WIDGETS})
  endif()
  if(PCH_TESTS)
    list(APPEND headers ${SELVANE_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
