/*
 * Draws the Quorvex picture in code and builds the desktop console window around the service
 * console, which is constructed with gServicio false so its server starts inactive. The menu
 * actions call the console's start and stop, and after each one ApplicationEvents1Idle refreshes
 * which actions are enabled. A failed start is logged and shown with the stored port.
 */
#include "hosting/escritorio/FormConsola.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <exception>

#include "core/Bitacora.h"
#include "core/Registro.h"

namespace quorvex::escritorio {

QPixmap ImagenQuorvex() {
  // A fixed 480 by 270 canvas; the console's label scales it to fit, while the splash shows it at
  // this size.
  QPixmap imagen(480, 270);
  QPainter pintor(&imagen);
  pintor.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fondo(0, 0, 0, imagen.height());
  fondo.setColorAt(0, QColor(0x12, 0x3a, 0x5e));
  fondo.setColorAt(1, QColor(0x1f, 0x6f, 0x8b));
  pintor.fillRect(imagen.rect(), fondo);
  // The icon's ring and its tail, as in quorvex.svg.
  pintor.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 14));
  pintor.drawEllipse(QPoint(110, 135), 55, 55);
  pintor.drawLine(145, 170, 180, 205);
  pintor.setPen(Qt::white);
  QFont letra = pintor.font();
  letra.setPointSize(34);
  letra.setBold(true);
  pintor.setFont(letra);
  pintor.drawText(QRect(195, 95, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, "Quorvex");
  letra.setPointSize(11);
  letra.setBold(false);
  pintor.setFont(letra);
  pintor.drawText(QRect(197, 155, 280, 30), Qt::AlignLeft | Qt::AlignVCenter, "Servidor CONTPAQi");
  return imagen;
}

std::string MensajePuertoOcupado(const std::string& puerto) {
  return "El puerto " + puerto + " se encuentra actualmente ocupado\n" +
         "verifique si el servicio Quorvex se encuentra iniciado\n" +
         "o si algún otro programa o servicio ocupa el puerto";
}

TFormConsola1::TFormConsola1(OpcionesConsola opciones, std::function<void(QWidget*)> configuracion)
    : consola_(/*gServicio=*/false, std::move(opciones)), configuracion_(std::move(configuracion)) {
  setWindowTitle("Quorvex");
  auto* imagen = new QLabel;
  imagen->setPixmap(ImagenQuorvex());
  imagen->setScaledContents(true);
  setCentralWidget(imagen);
  Start1 = menuBar()->addAction("Iniciar");
  Stop1 = menuBar()->addAction("Detener");
  Configuracion1 = menuBar()->addAction("Configuración");
  connect(Start1, &QAction::triggered, this, [this] { Start1Click(); });
  connect(Stop1, &QAction::triggered, this, [this] { Stop1Click(); });
  connect(Configuracion1, &QAction::triggered, this, [this] { Configuracion1Click(); });
  // Sets the initial state: with the server inactive, Iniciar is enabled and Detener is not.
  ApplicationEvents1Idle();
}

void TFormConsola1::Start1Click() {
  try {
    consola_.StartServer();
  } catch (const std::exception& e) {
    Bitacora(std::string("No se pudo iniciar el servidor: ") + e.what());
    // Refreshed before the modal box, so the menu already shows the failed start while the warning
    // is open.
    ApplicationEvents1Idle();
    // The message always speaks of the port, whatever the exception was; the port is read from the
    // store as text.
    QMessageBox::warning(this, "Quorvex", QString::fromStdString(MensajePuertoOcupado(LeeDatoRegestry("Puerto"))));
    return;
  }
  ApplicationEvents1Idle();
}

void TFormConsola1::Stop1Click() {
  consola_.Stop1Click();
  ApplicationEvents1Idle();
}

void TFormConsola1::Configuracion1Click() { configuracion_(this); }

void TFormConsola1::ApplicationEvents1Idle() {
  Start1->setEnabled(!consola_.Activo());
  Stop1->setEnabled(consola_.Activo());
}

}  // namespace quorvex::escritorio
