#pragma once

#include <QString>

#include <string>

// Opciones del servidor: de la línea de órdenes y del fichero de ajustes del devstack.
struct AjustesServidor
{
    quint16 puerto = 0;
    std::string conninfo;
    std::string secretoJwt;
    QString carpetaDatos;
    // URL base del cloud de dispositivos (la función "historico-graficas" le pide la serie); vacía: sin
    // cloud.
    QString urlNube;
    // Límite de cada petición al cloud.
    int limiteNubeMs = 20000;
    bool modoPruebas = false;
    qint64 duracionTokenS = 3600;
    // Reutilización permitida de un token de refresco ya usado.
    qint64 ventanaReusoS = 10;

    // Lee argumentos (--puerto, --bd, --ajustes, --datos, --nube, --pruebas); --nube gana a "urlNube" del
    // fichero de ajustes. Devuelve "" o el error.
    QString leer(const QStringList& argumentos);
};
