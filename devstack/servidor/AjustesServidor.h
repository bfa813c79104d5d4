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
    bool modoPruebas = false;
    qint64 duracionTokenS = 3600;
    // Reutilización permitida de un token de refresco ya usado.
    qint64 ventanaReusoS = 10;

    // Lee argumentos (--puerto, --bd, --ajustes, --datos, --pruebas). Devuelve "" o el error.
    QString leer(const QStringList& argumentos);
};
