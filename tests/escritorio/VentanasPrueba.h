#pragma once
// Driving modal windows from a test: a window opened with exec() holds the
// test's thread in its own event loop, so what the test does inside it runs
// from a timer of that loop.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

namespace quorvex::pruebas {

// Runs accion; the first modal window that it opens is handed to haz and
// closed afterwards (unless haz closed it). Whether one opened.
inline bool EnLaVentanaModal(const std::function<void()>& accion, const std::function<void(QWidget*)>& haz) {
  QWidget* const antes = QApplication::activeModalWidget();
  bool vista = false;
  QTimer vigia;
  vigia.setInterval(5);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* ventana = QApplication::activeModalWidget();
    if (vista || ventana == nullptr || ventana == antes) return;
    vista = true;
    vigia.stop();
    haz(ventana);
    if (ventana->isVisible()) ventana->close();
  });
  vigia.start();
  accion();
  return vista;
}

// The text of the message box that accion shows; empty when it shows none.
inline std::string TextoDelAviso(const std::function<void()>& accion) {
  std::string texto;
  EnLaVentanaModal(accion, [&texto](QWidget* ventana) {
    if (auto* aviso = qobject_cast<QMessageBox*>(ventana)) texto = aviso->text().toStdString();
  });
  return texto;
}

}  // namespace quorvex::pruebas
