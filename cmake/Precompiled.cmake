# Precompiled Qt headers: every translation unit of a target starts from one parsed copy of
# the Qt headers it uses instead of parsing them again.
#
# Off by default until the clean build with it has been timed and checked on every build kind
# (warnings as errors, sanitizers); -DKRV_PCH=ON turns it on. With ccache as the launcher it
# brings nothing: ccache does not cache compilations that use a precompiled header unless its
# sloppiness is set for them, and the cache already makes rebuilds fast.
set(_krv_pch_default OFF)
option(KRV_PCH "Precompile the Qt headers" ${_krv_pch_default})

set(KRV_PCH_CORE
  <QByteArray> <QHash> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QVector>
  <QFile> <QFileInfo> <QDir> <QCoreApplication>
  <algorithm> <array> <functional> <map> <memory> <optional> <vector>)
set(KRV_PCH_WIDGETS
  <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QGroupBox> <QTabWidget> <QDialog>
  <QBoxLayout> <QGridLayout> <QPainter> <QKeyEvent>)

# krv_precompile(TARGET CORE|WIDGETS [TEST]): the target's own precompiled header.
function(krv_precompile target kind)
  if(NOT KRV_PCH)
    return()
  endif()
  set(headers ${KRV_PCH_CORE})
  if(kind STREQUAL "WIDGETS")
    list(APPEND headers ${KRV_PCH_WIDGETS})
  endif()
  if("TEST" IN_LIST ARGN)
    list(APPEND headers <QtTest> <QSignalSpy> <QTemporaryDir> <QProcess>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# krv_reuse_precompiled(TARGET FROM): the target compiles with FROM's precompiled header;
# both must be built with the same Qt modules.
function(krv_reuse_precompiled target from)
  if(KRV_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
