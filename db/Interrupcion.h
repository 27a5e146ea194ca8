#pragma once
// What cuts the statements of one server run short: an optional time limit
// for each statement, and the stop, which ends the statements then running
// and makes every later one fail at once. The threads that run the server's
// calls put themselves under it (Ambito); statements run elsewhere (tests,
// the demo command) are never cut.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace quorvex::db {

class Interrupcion {
 public:
  // limite: each statement's time limit; zero: none.
  explicit Interrupcion(std::chrono::milliseconds limite = {});
  Interrupcion(const Interrupcion&) = delete;
  Interrupcion& operator=(const Interrupcion&) = delete;

  // Cancels the statements running under it and refuses those that start
  // later. Safe from any thread; for good.
  void Interrumpe();
  bool Interrumpida() const;
  std::chrono::milliseconds Limite() const { return limite_; }

  // Puts the calling thread's statements under an Interrupcion for the guard's
  // lifetime (one call's run on a worker). Not nested.
  class Ambito {
   public:
    explicit Ambito(Interrupcion& interrupcion);
    ~Ambito();
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;
  };

 private:
  friend class EnCurso;

  std::chrono::milliseconds limite_;
  mutable std::mutex mutex_;
  // Set under mutex_, so that a statement registering sees it or is cancelled.
  std::atomic<bool> interrumpida_{false};
  std::uint64_t siguiente_ = 0;
  std::map<std::uint64_t, std::function<void()>> cancelaciones_;  // guarded by mutex_
};

// A statement running on this thread that another thread may cancel (ODBC's
// SQLCancel): registered with the thread's Interrupcion for the guard's
// lifetime. Without one it does nothing. Throws Error when the run is
// interrupted already; `cancela` must be safe from another thread.
class EnCurso {
 public:
  explicit EnCurso(std::function<void()> cancela);
  ~EnCurso();
  EnCurso(const EnCurso&) = delete;
  EnCurso& operator=(const EnCurso&) = delete;

 private:
  Interrupcion* interrupcion_;
  std::uint64_t id_ = 0;
};

// True when the calling thread's run was interrupted: work that waits (not
// a statement) gives up.
bool EjecucionInterrumpida();

// The time limit of a statement that starts now on this thread; zero: none.
std::chrono::milliseconds LimiteSentencia();

// For back ends that poll (SQLite's progress handler): IniciaSentencia marks
// the start of a statement on this thread, and throws Error when the run is
// interrupted already; DebeCortarse tells whether that statement must stop
// now (run interrupted or time limit passed). Cheap; never throw otherwise.
void IniciaSentencia();
bool DebeCortarse();

// Why the thread's last statement was cut: the message of the back end's
// interruption error.
std::string MotivoCorte();

}  // namespace quorvex::db
