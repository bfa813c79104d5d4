#pragma once

#include "app_export.h"

#include "Diagrama/Tiempo/PrevisionTiempo.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroTiempo)

    // La previsión del tiempo de un lugar, del servicio de previsiones en su forma compacta. El servicio no
    // guarda nada por instancia: todas comparten, en el proceso, una caché por lugar (latitud y longitud con
    // cuatro decimales) y una tabla de peticiones en curso, de modo que varios elementos en el mismo sitio
    // hacen una sola petición. Una lectura buena vale hasta su cabecera Expires (o 1800 s); un fallo da la
    // última previsión del lugar, de cualquier edad, y nunca escribe en la caché. Todo en el hilo de la
    // interfaz.
    class APP_EXPORT ServicioTiempo
{
public:
    static constexpr std::chrono::seconds limite{15};
    static constexpr std::chrono::seconds vigenciaPorOmision{1800};
    // Lugares que guarda la caché como mucho; al pasarse se va primero uno caducado.
    static constexpr int lugaresEnCache = 64;

    struct Configuracion
    {
        // La dirección base del servicio (https en producción; el simulador del devstack en local).
        QUrl url = QUrl(QStringLiteral("https://api.met.no"));
        // La web del fabricante que va en el User-Agent, como piden las condiciones del servicio.
        QString web;
    };
    static void configurar(Configuracion configuracion);
    static const Configuracion& configuracion();
    static QString userAgent();

    // La previsión del lugar: de la caché si sigue fresca, de la petición en curso si la hay, y si no de una
    // nueva. Nunca falla: un fallo da la última previsión guardada del lugar, o nada.
    QCoro::Task<std::optional<PrevisionTiempo>> obtener(double lat, double lng);

    // La clave del lugar: "40.2000,-3.7000".
    static QString _clave(double lat, double lng);

    // Lo guardado de un lugar (para las pruebas y el diagnóstico): hasta cuándo vale, o nada.
    static std::optional<QDateTime> caducidad(double lat, double lng);
    static int lugaresGuardados();
    static bool enCurso(double lat, double lng);
    // Solo para pruebas: vacía la caché (las peticiones en curso siguen).
    static void olvidarParaPruebas();
};
