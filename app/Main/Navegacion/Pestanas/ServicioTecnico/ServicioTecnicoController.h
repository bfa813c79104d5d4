#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

class FormulariosRepositorio;

// El estado de la pestaña de servicio técnico: los formularios del usuario, el elegido, si es administrador,
// los recibidos que le esperan y qué capa cubre la pestaña. Tres cargas independientes, cada una con su
// número de petición: la última que empezó decide. Un solo aviso de cambio.
class APP_EXPORT ServicioTecnicoController : public QObject
{
    Q_OBJECT
public:
    enum class OverlayPantalla
    {
        ninguna,
        pedidos,
        pendientes
    };

    explicit ServicioTecnicoController(FormulariosRepositorio* repositorio, QObject* padre = nullptr);

    const QList<FormularioPublicado>& formularios() const { return _formularios; }
    int seleccionado() const { return _seleccionado; }
    // Nada sin formularios; el primero si el índice está fuera de la lista.
    const FormularioPublicado* formularioActual() const;
    bool cargando() const { return _cargando; }
    bool esAdmin() const { return _esAdmin; }
    bool comprobandoAdmin() const { return _comprobandoAdmin; }
    int totalPendientes() const { return _totalPendientes; }
    OverlayPantalla overlay() const { return _overlay; }
    // Los ids de los formularios con un borrador local de este usuario.
    const QSet<QString>& conBorrador() const { return _conBorrador; }
    void setConBorrador(QSet<QString> ids);

    // Cada una vuelve en seguida; la respuesta se aplica si sigue siendo la última pedida.
    void cargarFormularios();
    void cargarTotalPendientes();
    void comprobarAdministrador();
    // Lo que hace la pestaña al arrancar: las tres cargas a la vez.
    void iniciar();
    // Hace actual el formulario de esa posición de la lista completa; falso si ya lo era o no existe.
    bool seleccionar(int posicion);
    void setOverlay(OverlayPantalla overlay);

    // El icono de un formulario por las palabras de su id y su nombre.
    static IconoMaterial iconoFormulario(const FormularioPublicado& formulario);
    // Los campos que se rellenan (todos menos los bloques informativos).
    static int camposRellenables(const FormularioPublicado& formulario);
    static int camposObligatorios(const FormularioPublicado& formulario);
    // Minúsculas, sin blancos a los lados y "á é í ó ú" sin tilde ("ñ" y "ü" quedan).
    static QString normalizarBusqueda(const QString& texto);
    // Las posiciones en la lista completa de los formularios cuyo nombre contiene la búsqueda.
    static QList<int> coincidencias(const QList<FormularioPublicado>& formularios, const QString& busqueda);

signals:
    void cambiado();
    // Una carga de los formularios falló (el estado ya muestra la lista vacía).
    void cargaFallida(const QString& mensaje);

private:
    QCoro::Task<> _cargarFormularios();
    QCoro::Task<> _cargarTotalPendientes();
    QCoro::Task<> _comprobarAdministrador();

    QPointer<FormulariosRepositorio> _repositorio;
    QList<FormularioPublicado> _formularios;
    int _seleccionado = 0;
    bool _esAdmin = false;
    bool _comprobandoAdmin = true;
    bool _cargando = true;
    int _totalPendientes = 0;
    OverlayPantalla _overlay = OverlayPantalla::ninguna;
    QSet<QString> _conBorrador;
    quint64 _peticionFormularios = 0;
    quint64 _peticionPendientes = 0;
    quint64 _peticionAdmin = 0;
};
