#pragma once
// The desktop build's main window ("Quorvex"): the console of the service
// build (hosting/servicio/FormConsola.h) with its picture and the menu
// "Iniciar", "Detener", "Configuración". The server starts inactive; the
// token timer runs from the window's creation.
//
// A widget of the user-interface thread; it owns the console, whose server
// and timer run on threads of their own.
#include <QAction>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <string>

#include "hosting/servicio/FormConsola.h"

namespace quorvex::escritorio {

// The picture of the console and of the splash window, drawn by code.
QPixmap ImagenQuorvex();

// What "Iniciar" shows when the server cannot start: the port as stored.
std::string MensajePuertoOcupado(const std::string& puerto);

class TFormConsola1 : public QMainWindow {
 public:
  // configuracion shows the configuration window modally over the console
  // ("Configuración").
  TFormConsola1(OpcionesConsola opciones, std::function<void(QWidget* padre)> configuracion);

  // "Iniciar": starts the server; a failure is shown (MensajePuertoOcupado).
  void Start1Click();
  // "Detener": ends every REST session and stops the server.
  void Stop1Click();
  void Configuracion1Click();
  // "Iniciar" enabled exactly while the server is inactive, "Detener" while
  // it is active. The state changes only through the two items, which call it.
  void ApplicationEvents1Idle();

  quorvex::TFormConsola1& Consola() { return consola_; }

  QAction *Start1, *Stop1, *Configuracion1;

 private:
  quorvex::TFormConsola1 consola_;
  std::function<void(QWidget*)> configuracion_;
};

}  // namespace quorvex::escritorio
