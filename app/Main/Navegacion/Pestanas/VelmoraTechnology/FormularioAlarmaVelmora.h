#pragma once

#include "app_export.h"

#include "Dravium/MetadatoValorParametro.h"
#include "Main/Notificaciones/AlarmaVelmora.h"
#include "Plataforma/Resultado.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

// Una instalación que se puede elegir en el editor de reglas (las enlazadas al cloud que el usuario ve).
struct APP_EXPORT InstalacionAlarma
{
    QString cloud;
    qint64 id = 0;
    QString nombre;
};

// Un compañero al que se puede avisar.
struct APP_EXPORT UsuarioAlarma
{
    bool admin = false;
    QString email;
    QString id;
    QString nombre;
};

// La lectura vigilada: el equipo y su parámetro.
struct APP_EXPORT LecturaAlarma
{
    QString controlNombre;
    QString controlUuid;
    std::optional<QString> modeloLibrary;
    std::optional<qint64> libraryParameter;
    QList<MetadatoValorParametro> etiquetas;
    qint64 parametroId = 0;
    QString parametroNombre;
    QString unidad;

    // Con biblioteca del modelo y número de parámetro en ella: se puede vigilar por modelo.
    bool deModelo() const { return modeloLibrary.has_value() && libraryParameter.has_value(); }
};

// El estado del formulario del editor de reglas, sin widgets: lo que el usuario eligió y escribió, la
// validación en su orden y la fila que se guarda.
struct APP_EXPORT FormularioAlarmaVelmora
{
    std::optional<InstalacionAlarma> instalacion;
    std::optional<LecturaAlarma> lectura;
    CondicionAlarma condicion = CondicionAlarma::menor;
    QString valor;
    QString valor2;
    std::optional<double> valorElegido;
    int duracion = 15;
    QString nombre;
    QSet<QString> destinatarios;
    QSet<QString> exclusiones;
    bool porModelo = false;
    // Nada: todas las instalaciones del usuario.
    std::optional<QSet<qint64>> instalacionesRegla;
    std::optional<AlarmaVelmora> editada;

    // El de una regla que se edita: sus valores en los campos con el texto más corto que vuelve a dar el
    // mismo número, para que guardarla sin tocarla no la cambie.
    static FormularioAlarmaVelmora desde(const AlarmaVelmora& alarma);

    // Por modelo de verdad: pedido y con una lectura de modelo.
    bool esPorModelo() const;
    // La fila de `alarmas_velmora` que se guarda, o el mensaje de lo primero que falta.
    Resultado<nlohmann::ordered_json, QString> datos() const;

    // Marcado en la lista de avisos: un administrador mientras no esté excluido; otro si es destinatario.
    bool marcado(const UsuarioAlarma& usuario) const;
    void alternar(const UsuarioAlarma& usuario);
    // Los destinatarios (no administradores marcados) y las exclusiones (administradores desmarcados) que
    // se escriben, en el orden de `usuarios`; lo que no es de ninguno de ellos no se escribe.
    std::pair<QStringList, QStringList> listas(const QList<UsuarioAlarma>& usuarios) const;

    // Un campo numérico: sin espacios a los lados, la coma como punto; lo que no es un número (separadores
    // de miles incluidos) es ninguno.
    static std::optional<double> leerNumero(const QString& texto);
    // El texto de campo de un número: el más corto que `leerNumero` lee como ese mismo número, con coma.
    static QString textoNumero(std::optional<double> valor);
};

// La búsqueda de las listas del editor: en minúsculas y sin acentos.
APP_EXPORT QString normalizarBusqueda(const QString& texto);
