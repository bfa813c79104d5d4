#pragma once

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ArchivoBoton.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

enum class TipoArchivoBoton
{
    html,
    pdf,
    imagen,
    video
};

// La clase de un archivo de botón por su extensión; nada para las que el visor no sabe mostrar.
std::optional<TipoArchivoBoton> tipoArchivoBoton(const ArchivoBoton& archivo);

// Mensaje corto de error de un archivo que no se pudo abrir.
QString textoErrorArchivoBoton(const ArchivoBoton& archivo);
void avisarErrorArchivoBoton(QWidget* contexto, const ArchivoBoton& archivo);

// De dónde saca el visor los bytes de un archivo de botón.
class LectorArchivosBoton
{
public:
    virtual ~LectorArchivosBoton() = default;
    // Nunca lanza: el fallo es un texto.
    virtual QCoro::Task<Resultado<QByteArray, QString>> bytes(ArchivoBoton archivo) = 0;
};
