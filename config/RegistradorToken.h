#pragma once
// Registration of the access token with the maker's directory ("PutToken"),
// off the threads that rotate the token and serve requests: callers only hand
// over the token; one worker thread looks up the public address and calls the
// directory. A token handed over while an older one is still waiting replaces
// it (only the newest is worth registering). A slow or dead directory costs one
// log line per registration and delays nothing else. An installation
// without a "Licencia" registers nothing.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "config/ClienteHttp.h"

namespace quorvex {

class RegistradorToken {
 public:
  // limites: of each outside call (public address, directory).
  explicit RegistradorToken(LimitesHttp limites = {});
  // Drops a waiting token; waits for the registration in flight, which its
  // time limits bound.
  ~RegistradorToken();
  RegistradorToken(const RegistradorToken&) = delete;
  RegistradorToken& operator=(const RegistradorToken&) = delete;

  // Queues the registration of token on port gPuerto; returns at once. Any thread.
  void Registra(unsigned short gPuerto, std::string token);

 private:
  struct Pendiente {
    unsigned short puerto = 0;
    std::string token;
  };
  void Trabaja(std::stop_token alto);

  const LimitesHttp limites_;
  std::mutex mutex_;
  std::condition_variable_any hayPendiente_;
  std::optional<Pendiente> pendiente_;
  std::jthread trabajador_;  // last: starts once everything it uses exists
};

}  // namespace quorvex
