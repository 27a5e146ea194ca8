// The desktop tests' program: one QApplication for every case (offscreen, or
// the X server of tests/escritorio/prueba_xvfb.sh).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication aplicacion(argc, argv);
  return RUN_ALL_TESTS();
}
