#pragma once
// A mutex for sections of a few hundred nanoseconds that every call takes:
// a thread that finds it taken spins a little (glibc's adaptive mutex)
// before it sleeps, where std::mutex sleeps at once and its holder then
// wakes it with a system call. With 1,000 connections calling, the REST
// sessions' and the call lane's locks made two thirds of the server's futex
// calls (0.38 a call); with this lock there were 0.14 a call in all, and
// GetAlmacenes ran 1.04 times as fast (bench/compara.sh).
// Lockable like std::mutex; not recursive.
#include <pthread.h>

#include <system_error>

namespace quorvex {

class CerrojoBreve {
 public:
  CerrojoBreve() {
    pthread_mutexattr_t atributos;
    pthread_mutexattr_init(&atributos);
    pthread_mutexattr_settype(&atributos, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &atributos);
    pthread_mutexattr_destroy(&atributos);
  }
  ~CerrojoBreve() { pthread_mutex_destroy(&mutex_); }
  CerrojoBreve(const CerrojoBreve&) = delete;
  CerrojoBreve& operator=(const CerrojoBreve&) = delete;

  void lock() {
    if (const int error = pthread_mutex_lock(&mutex_); error != 0)
      throw std::system_error(error, std::system_category());
  }
  bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_;
};

}  // namespace quorvex
