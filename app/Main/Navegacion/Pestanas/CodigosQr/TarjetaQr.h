#pragma once

#include "app_export.h"

#include "EstiloQr.h"

#include "Plataforma/Resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// Una tarjeta de presentación: los datos de la persona (`datos`) y el diseño (`diseno`), en la columna
// `tarjeta` de `codigos_qr` como {"datos", "diseno"}. El diseño parte siempre del de omisión y lo guardado
// se escribe encima (las claves que falten toman su valor por omisión; las de más se conservan).
class APP_EXPORT TarjetaQr
{
public:
    explicit TarjetaQr(nlohmann::ordered_json datos = nlohmann::ordered_json::object(),
                       nlohmann::ordered_json diseno = nlohmann::ordered_json::object());

    // Lo que no es un objeto da una tarjeta vacía con el diseño de omisión.
    static TarjetaQr desdeJson(const nlohmann::ordered_json& valor);
    nlohmann::ordered_json aJson() const;
    // `aJson` como texto JSON.
    QString json() const;
    // Una copia independiente, hecha escribiendo el JSON en texto y leyéndolo otra vez.
    TarjetaQr copia() const;

    const nlohmann::ordered_json& datos() const { return _datos; }
    const nlohmann::ordered_json& diseno() const { return _diseno; }
    nlohmann::ordered_json& datos() { return _datos; }
    nlohmann::ordered_json& diseno() { return _diseno; }

    // El valor de `clave` de los datos sin blancos alrededor ("" si falta o es nulo); otro tipo es un error
    // de formato.
    Resultado<QString, ErrorQr> texto(const char* clave) const;
    // Nombre, cargo y empresa, los vacíos fuera, unidos con " · " (un dato que no es texto cuenta como
    // vacío).
    QString resumen() const;
    // El texto de "nombre".
    Resultado<QString, ErrorQr> nombre() const { return texto("nombre"); }

    // Los enlaces de más: una copia de cada elemento de "enlaces" que es un objeto, en orden (sin la clave,
    // ninguno; los de otro tipo se saltan). Un valor que no es una lista es un error de formato.
    Resultado<QList<nlohmann::ordered_json>, ErrorQr> enlaces() const;
    void ponerEnlaces(const QList<nlohmann::ordered_json>& enlaces);

    // Pone el diseño entero de `tema` (uno de `temas()`): los datos, la imagen del logotipo propio incluida,
    // no cambian.
    void aplicarTema(const nlohmann::ordered_json& tema);

    // El diseño de omisión, que es también el primer tema.
    static const nlohmann::ordered_json& disenoPorOmision();

    // Los temas de "Punto de partida", en su orden: el nombre y su diseño completo (el primero es el de
    // omisión).
    struct Tema
    {
        QString nombre;
        nlohmann::ordered_json diseno;
    };
    static const QList<Tema>& temas();
    // Las doce familias de letra de los desplegables, en su orden.
    static const QStringList& familias();

private:
    nlohmann::ordered_json _datos;
    nlohmann::ordered_json _diseno;
};
