/*
 * Builds the text of the JavaScript client served as serverfunctions.js and caches it for the
 * process. GeneraProxyJs concatenates five pieces in a fixed order: the header, which opens the
 * metadatos object; the per-class method entries from the catalogue; the fixed helper and Conexion
 * code, which closes that object; the generated server class; and the footer, which closes the
 * wrapping function and exports the class. Metadatos and Clase walk the same catalogue vector, so
 * the index each generated method passes to llama names its own metadata entry. ProxyJs builds the
 * text once, in a function-local static.
 */
#include "hosting/web/ProxyJs.h"

#include "hosting/rest/Catalogo.h"

namespace quorvex {

namespace {

// The text ends inside an open "const metadatos = {", so whatever follows must supply the entries
// before kFunciones closes the object with "};".
constexpr std::string_view kCabecera = R"JS(// serverfunctions.js: JavaScript client of this server's remote methods,
// served by the server from its method catalogue, as /js/serverfunctions.js.
//
//   const servidor = new TServerMethodsSync();   // same origin as the page
//   servidor.DameToken().then((token) => ...);
//
// connectionInfo (optional): servidor, puerto, protocolo ("https"), rutaUrl
// (what precedes /datasnap), sesion (a session id to go on with) and
// alCambiarSesion(id), called whenever the session changes (null: none).
(function (global) {
  "use strict";

  // The methods of each server class in declaration order. Parameter types:
  // Texto, Entero, Doble, Booleano, FechaHora; results also ConjuntoDatos (a
  // table object).
  const metadatos = {
)JS";

// Conexion.llama builds /datasnap/rest/<class>/<method> plus one path segment per declared
// parameter, so a missing argument travels as "null". It retries once without the session after a
// 403, and it returns result[0] only for an OK reply whose "result" is an array; any other reply
// becomes an ErrorRemoto.
constexpr std::string_view kFunciones = R"JS(  };

  function conCeros(numero, ancho) {
    return String(numero).padStart(ancho, "0");
  }

  // A Date as "YYYY-MM-DD HH:MM:SS.mmm" in local time, the form the server reads.
  function textoFechaHora(fecha) {
    return conCeros(fecha.getFullYear(), 4) + "-" + conCeros(fecha.getMonth() + 1, 2) + "-" +
      conCeros(fecha.getDate(), 2) + " " + conCeros(fecha.getHours(), 2) + ":" +
      conCeros(fecha.getMinutes(), 2) + ":" + conCeros(fecha.getSeconds(), 2) + "." +
      conCeros(fecha.getMilliseconds(), 3);
  }

  // One argument as a path segment; null, undefined and "" all travel as null.
  function segmento(valor) {
    if (valor === null || valor === undefined || valor === "") return "null";
    if (valor instanceof Date) valor = textoFechaHora(valor);
    return encodeURIComponent(String(valor));
  }

  function esTabla(valor) {
    return valor !== null && typeof valor === "object" && Array.isArray(valor.table);
  }

  // A table object as {columnas: [names], filas: [[values, ...], ...]}.
  function filasDeTabla(tabla) {
    const columnas = tabla.table.map((descripcion) => descripcion[0]);
    const cuenta = columnas.length ? (tabla[columnas[0]] || []).length : 0;
    const filas = [];
    for (let f = 0; f < cuenta; f++) filas.push(columnas.map((c) => (tabla[c] || [])[f]));
    return {columnas, filas};
  }

  // What the server refused: its "error" message, or what came instead of JSON.
  class ErrorRemoto extends Error {
    constructor(mensaje, estado) {
      super(mensaje);
      this.name = "ErrorRemoto";
      this.estado = estado;
    }
  }

  class Conexion {
    constructor(info = {}) {
      const origen = info.servidor
        ? (info.protocolo || "https") + "://" + info.servidor + (info.puerto ? ":" + info.puerto : "")
        : "";
      this.base = origen + (info.rutaUrl || "");
      this.sesion = info.sesion || null;
      this.alCambiarSesion = info.alCambiarSesion || null;
    }

    cambiaSesion(sesion) {
      if (sesion === this.sesion) return;
      this.sesion = sesion;
      if (this.alCambiarSesion) this.alCambiarSesion(sesion);
    }

    // The server names the session as "Pragma: dssession=<id>,dssessionexpires=<ms>".
    recuerdaSesion(respuesta) {
      const hallado = /dssession=([^,;\s]+)/.exec(respuesta.headers.get("Pragma") || "");
      if (hallado) this.cambiaSesion(hallado[1]);
    }

    pide(ruta) {
      const encabezados = {Accept: "application/json"};
      if (this.sesion !== null) encabezados.Pragma = "dssession=" + this.sesion;
      // Not "no-store": with it the browser adds a Pragma header of its own.
      return fetch(ruta, {method: "GET", headers: encabezados, cache: "no-cache"});
    }

    async llama(clase, metodo, argumentos) {
      let ruta = this.base + "/datasnap/rest/" + clase + "/" + metodo.nombre;
      for (let i = 0; i < metodo.parametros.length; i++) ruta += "/" + segmento(argumentos[i]);
      let respuesta = await this.pide(ruta);
      // An expired session is refused before the method runs: go on with a new one.
      if (respuesta.status === 403 && this.sesion !== null) {
        this.cambiaSesion(null);
        respuesta = await this.pide(ruta);
      }
      this.recuerdaSesion(respuesta);
      const texto = await respuesta.text();
      let cuerpo;
      try {
        cuerpo = JSON.parse(texto);
      } catch (e) {
        throw new ErrorRemoto("HTTP " + respuesta.status + ", respuesta que no es JSON: " + texto.slice(0, 200),
          respuesta.status);
      }
      if (respuesta.ok && cuerpo && Array.isArray(cuerpo.result)) return cuerpo.result[0];
      const mensaje = cuerpo && (cuerpo.error || cuerpo.SessionExpired);
      throw new ErrorRemoto(mensaje || "HTTP " + respuesta.status, respuesta.status);
    }
  }

)JS";

// Closes the function opened in kCabecera and exports TServerMethodsSync, which exists only
// because Clase emits it earlier in the same text.
constexpr std::string_view kPie = R"JS(
  const proxy = {metadatos, textoFechaHora, esTabla, filasDeTabla, ErrorRemoto, TServerMethodsSync};
  global.TServerMethodsSync = TServerMethodsSync;
  global.QuorvexProxy = proxy;
  if (typeof module === "object" && module.exports) module.exports = proxy;
})(globalThis);
)JS";

// The names must match the parameter types listed in the header's comment; a value outside the
// enumerators falls back to "Texto".
std::string_view NombreTipo(TipoParametro tipo) {
  switch (tipo) {
    case TipoParametro::Texto: return "Texto";
    case TipoParametro::Entero: return "Entero";
    case TipoParametro::Doble: return "Doble";
    case TipoParametro::Booleano: return "Booleano";
    case TipoParametro::FechaHora: return "FechaHora";
  }
  return "Texto";
}

// Same mapping for results, where ConjuntoDatos stands in for FechaHora.
std::string_view NombreTipo(TipoResultado tipo) {
  switch (tipo) {
    case TipoResultado::Texto: return "Texto";
    case TipoResultado::Entero: return "Entero";
    case TipoResultado::Doble: return "Doble";
    case TipoResultado::Booleano: return "Booleano";
    case TipoResultado::ConjuntoDatos: return "ConjuntoDatos";
  }
  return "Texto";
}

// Adds the quotes without escaping anything, which holds only for identifier-like text such as the
// catalogue's names.
std::string Entrecomillado(std::string_view texto) { return "\"" + std::string(texto) + "\""; }

// The catalogue's names are identifiers, so they need no escaping in JSON or JS.
std::string Metadatos(const std::vector<MetodoRemoto>& metodos) {
  // Everything goes under a single key, kClaseServidor. A method M with one Entero parameter n and
  // a Texto result becomes {"nombre": "M", "parametros": [{"nombre": "n", "tipo": "Entero"}],
  // "resultado": "Texto"}.
  std::string js = "    " + Entrecomillado(kClaseServidor) + ": [\n";
  for (std::size_t i = 0; i < metodos.size(); ++i) {
    const auto& m = metodos[i];
    js += "      {\"nombre\": " + Entrecomillado(m.nombre) + ", \"parametros\": [";
    for (std::size_t p = 0; p < m.parametros.size(); ++p) {
      if (p) js += ", ";
      js += "{\"nombre\": " + Entrecomillado(m.parametros[p].nombre) +
            ", \"tipo\": " + Entrecomillado(NombreTipo(m.parametros[p].tipo)) + "}";
    }
    js += "], \"resultado\": " + Entrecomillado(NombreTipo(m.resultado)) + "}";
    // A comma follows every entry but the last, so the object stays valid even for strict JSON
    // readers.
    js += i + 1 < metodos.size() ? ",\n" : "\n";
  }
  return js + "    ]\n";
}

// Emits the class the footer exports; its constructor wraps connectionInfo in a Conexion shared by
// all its methods.
std::string Clase(const std::vector<MetodoRemoto>& metodos) {
  const std::string clase(kClaseServidor);
  std::string js = "  const metodos = metadatos." + clase + ";\n\n";
  js += "  class " + clase + " {\n";
  js += "    constructor(connectionInfo) {\n      this.conexion = new Conexion(connectionInfo);\n    }\n";
  for (std::size_t i = 0; i < metodos.size(); ++i) {
    std::string lista;
    // The parameter names become both the JS parameter list and the argument array, so their
    // catalogue order is the order of the URL segments.
    for (const auto& p : metodos[i].parametros) lista += (lista.empty() ? "" : ", ") + std::string(p.nombre);
    js += "\n    " + std::string(metodos[i].nombre) + "(" + lista + ") {\n";
    // The index i matches the position Metadatos gave this method, because both loops walk the
    // same vector in the same order.
    js += "      return this.conexion.llama(" + Entrecomillado(clase) + ", metodos[" + std::to_string(i) + "], [" +
          lista + "]);\n    }\n";
  }
  return js + "  }\n";
}

}  // namespace

// The order of the appends matters: each raw piece leaves a brace or bracket open for the next one
// to close.
std::string GeneraProxyJs() {
  const auto& metodos = Catalogo();
  std::string js(kCabecera);
  js += Metadatos(metodos);
  js += kFunciones;
  js += Clase(metodos);
  js += kPie;
  return js;
}

const std::string& ProxyJs() {
  // A function-local static is built on first call, and C++ initializes it only once even when
  // threads race.
  static const std::string proxy = GeneraProxyJs();
  return proxy;
}

}  // namespace quorvex
