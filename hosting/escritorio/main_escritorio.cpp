// quorvex: the desktop build. The console window whose operator starts and
// stops the server and edits the configuration; "--home DIR" names the
// installation directory (the program's folder by default).
#include <QApplication>
#include <string>
#include <vector>

#include "hosting/escritorio/Escritorio.h"
#include "hosting/servicio/ArranqueProceso.h"

int main(int argc, char** argv) {
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  quorvex::PreparaInstalacion(quorvex::TomaHome(argumentos));
  quorvex::PreparaServicio();
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName("Quorvex");
  QApplication::setWindowIcon(QIcon(quorvex::escritorio::ImagenQuorvex()));
  quorvex::escritorio::Escritorio escritorio;
  return QApplication::exec();
}
