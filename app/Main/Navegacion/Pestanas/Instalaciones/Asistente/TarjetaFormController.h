#pragma once

#include "app_export.h"

#include "EstadoTarjetaForm.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class ClienteBackend;
class ControlesVisiblesRepositorio;
class Instalaciones;

// Lo que el asistente de una instalación pide al backend, sobre su estado: las cargas al abrir (enlaces,
// accesos y carpetas, controles visibles; cada una con su indicador de cargada), el guardado en una sola
// llamada (una parte que no se cargó va sin valor, nunca como lista vacía), el borrado y la baja. Cada
// operación avisa con `cambiado` y responde si fue bien; el fallo queda en el registro con el prefijo
// "[TarjetaForm] ". Tras cada espera solo sigue si el controlador vive.
class APP_EXPORT TarjetaFormController : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend.
    explicit TarjetaFormController(std::optional<Tarjeta> editar = std::nullopt, bool soloLectura = false,
                                   ClienteBackend* cliente = nullptr, QObject* padre = nullptr);
    ~TarjetaFormController() override;

    EstadoTarjetaForm& estado() { return _estado; }
    const EstadoTarjetaForm& estado() const { return _estado; }
    Instalaciones* instalaciones() const { return _instalaciones; }
    // El cliente del backend con que habla (el selector de controles del asistente usa el mismo).
    ClienteBackend* cliente() const;

    // Arranca, sin esperar unas a otras, las cargas que tocan: la hoja de solo lectura, solo los enlaces.
    void cargar();
    QCoro::Task<> cargarEnlaces();
    QCoro::Task<> cargarAccesos();
    QCoro::Task<> cargarCarpetas();
    // Los avisos por correo de la instalación que se edita, las reglas del producto que la vigilan y los
    // usuarios que pueden recibirlos, a la vez; sin las tres, los avisos quedan sin cargar.
    QCoro::Task<> cargarAvisos();
    // Los usuarios con correo (`id, nombre, email, imagen`, por nombre descendente), leídos una vez.
    QCoro::Task<ResultadoBackend<QList<EstadoTarjetaForm::Json>>> cargarUsuariosAvisos();
    // La prueba de los avisos con ese cuerpo: correos enviados y fallidos (0 y 0 si la respuesta no es un
    // objeto). Un estado que no es 2xx o la red caída son un error.
    QCoro::Task<ResultadoBackend<std::pair<int, int>>> enviarPruebaAvisos(EstadoTarjetaForm::Json cuerpo);
    // Los usuarios que pueden recibir un acceso directo: leídos una vez por asistente (`id, nombre, email,
    // imagen, rol` y la política, por nombre descendente), sin los administradores. Solo un administrador
    // lee los correos de los demás: para otro, falla.
    QCoro::Task<ResultadoBackend<QList<EstadoTarjetaForm::Json>>> cargarUsuarios();
    // Los clientes ya usados por las instalaciones, para las sugerencias del campo del cliente (salvo en la
    // hoja de solo lectura). Un fallo se ignora: no hay sugerencias.
    QCoro::Task<> cargarClientesPrevios();
    const QStringList& clientesPrevios() const { return _clientesPrevios; }
    // Solo con id: si la instalación enseña algún parámetro del cloud. Un fallo no cambia nada.
    QCoro::Task<> comprobarControlesVisibles();

    // Guarda lo que dice el estado y da el id. Mientras guarda, `guardando`; tras un éxito sigue así (el
    // asistente se cierra), tras un fallo se quita.
    QCoro::Task<ResultadoBackend<qint64>> guardar();
    // Los títulos de los enlaces cuya imagen o capa nueva no subió en el último guardado.
    const QStringList& imagenesNoSubidas() const { return _imagenesNoSubidas; }
    // El borrado de las imágenes sin uso tras el último guardado (nada si no hubo): no se espera.
    QCoro::Task<>* borradoImagenes() { return _borrado ? &*_borrado : nullptr; }
    QCoro::Task<bool> eliminar();
    // Da de baja la activa o reactiva la de baja.
    QCoro::Task<bool> alternarBaja();

signals:
    void cambiado();

private:
    EstadoTarjetaForm _estado;
    QPointer<ClienteBackend> _cliente;
    Instalaciones* _instalaciones;
    ControlesVisiblesRepositorio* _visibles;
    QStringList _clientesPrevios;
    QStringList _imagenesNoSubidas;
    // Las URLs subidas mientras el asistente está abierto.
    QSet<QString> _subidasSesion;
    std::optional<QCoro::Task<>> _borrado;
};
