// quorvex: the desktop build. The console window whose operator starts and
// stops the server and edits the configuration; "--home DIR" names the
// installation directory (the program's folder by default).
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <string>
#include <vector>

#include "core/Bitacora.h"
#include "hosting/escritorio/Escritorio.h"
#include "hosting/http/ContextoTls.h"
#include "hosting/servicio/ArranqueProceso.h"

// Before Asio's static initialisation makes OpenSSL's first allocation.
__attribute__((constructor(101))) static void PreparaOpenSsl() { quorvex::PreparaMemoriaOpenSsl(); }

int main(int argc, char** argv) {
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  quorvex::PreparaInstalacion(quorvex::TomaHome(argumentos));
  quorvex::PreparaServicio();
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName("Quorvex");
  QApplication::setWindowIcon(QIcon(quorvex::escritorio::ImagenQuorvex()));
  try {
    quorvex::escritorio::Escritorio escritorio;
    return QApplication::exec();
  } catch (const std::exception& e) {
    // The configuration store could not be read: there is nothing to serve from.
    const std::string mensaje = std::string("No se pudo iniciar Quorvex: ") + e.what();
    quorvex::Bitacora(mensaje);
    QMessageBox::critical(nullptr, "Quorvex", QString::fromStdString(mensaje));
    return 1;
  }
}
