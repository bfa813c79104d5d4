#pragma once

#include <QString>

// Fallo de una operación de las cajas.
struct ErrorCaja
{
    enum class Tipo
    {
        Ninguno,
        NombreInvalido, // el nombre de la caja no es válido
        Ilegible,       // el fichero no se pudo leer: se apartó a `ruta` sin tocarlo
        EnUso,          // otro proceso tiene la caja abierta
        Escritura,      // no se pudo escribir (disco lleno, permisos...): nada cambió
        Cerrada,        // la caja ya estaba cerrada
        ClaveInvalida,  // clave entera negativa
    };
    Tipo tipo = Tipo::Ninguno;
    QString mensaje;
    QString ruta;
};
