#pragma once

#include "app_export.h"

#include "PasosTarjetaForm.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
struct ResultadoEnlace;

// La miniatura de 46 × 46 de un enlace: su cabecera encajada (de `CacheMedios`) o, sin ella o si no carga,
// el icono de su modo (un árbol para el diagrama propio, un enlace para lo demás), en el rojo de marca
// habilitado y en gris deshabilitado; al 40 % deshabilitado.
class APP_EXPORT MiniaturaEnlace : public QWidget
{
    Q_OBJECT
public:
    MiniaturaEnlace(QString url, bool interno, bool activo, QWidget* padre = nullptr);
    bool conImagen() const { return !_imagen.isNull(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    QString _url;
    bool _interno;
    bool _activo;
    QImage _imagen;
};

// El paso de enlaces: las tarjetas de la instalación en su orden (añadir, editar con el editor de la
// tarjeta, subir y bajar, habilitar y deshabilitar, quitar). Nada se escribe hasta el guardado, que sube
// las imágenes nuevas y borra las que dejan de usarse.
class APP_EXPORT PasoEnlaces : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit PasoEnlaces(TarjetaFormScreen* asistente);
    void refrescar() override;

    // Añade un enlace (sin índice) o edita el de `indice`.
    QCoro::Task<> mostrarDialogoEnlace(std::optional<int> indice = std::nullopt);
    void alternarEnlaceActivo(int indice);
    void moverEnlace(int de, int a);
    void quitarEnlace(int indice);

    // Las filas de los enlaces, en su orden.
    QList<QWidget*> filas() const;

private:
    void _construir();
    QWidget* _fila(int indice);
    QString _firma() const;

    QWidget* _cuerpo = nullptr;
    QString _firmaHecha;
};
