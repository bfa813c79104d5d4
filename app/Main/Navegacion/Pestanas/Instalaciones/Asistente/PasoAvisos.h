#pragma once

#include "app_export.h"

#include "PasosTarjetaForm.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

class Animacion;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TarjetaAsistente;

// Reglas del paso de avisos, sin widgets: los textos que se enseñan y lo que se teclea.
namespace ReglasAvisos {

// Las esperas que se ofrecen, en minutos.
APP_EXPORT const QList<int>& esperas();
// "Sin correo", o los destinatarios, la espera en minúsculas y "y al resolverse", unidos por " · ".
APP_EXPORT QString resumen(const AvisoCorreo& aviso);
// "1 destinatario", "3 destinatarios".
APP_EXPORT QString destinatarios(int cuenta);
// Las direcciones de lo tecleado (separadas por comas, puntos y coma o blancos), o el error que se enseña.
struct Direcciones
{
    QStringList correos;
    std::optional<QString> error;
};
APP_EXPORT Direcciones leerDirecciones(const QString& texto);
// Añade cada dirección en minúsculas, sin repetir las que ya tiene.
APP_EXPORT void anadirCorreos(AvisoCorreo& aviso, const QStringList& correos);
// Cuántos de los seis tipos estándar tienen destinatarios.
APP_EXPORT int estandarActivos(const QList<AvisoCorreo>& avisos);
// La condición de la regla y, detrás, " · por modelo" o " · " y su equipo.
APP_EXPORT QString subtituloRegla(const AlarmaVelmora& regla);
// El texto de la tarjeta de prueba para esa lista.
APP_EXPORT QString textoPrueba(const QList<EstadoTarjetaForm::AvisoPrueba>& lista);
// La pregunta antes de la prueba, con los destinatarios distintos.
APP_EXPORT QString preguntaPrueba(int destinatarios);
// Lo que se dice al acabar la prueba.
APP_EXPORT QString resultadoPrueba(int correos, int fallidos);

} // namespace ReglasAvisos

// Diálogo de las direcciones externas: un campo en el que caben varias, "Cancelar" y "Añadir", que cierra
// con las direcciones o enseña debajo el error de la primera que no vale.
class APP_EXPORT DialogoCorreosAviso : public QWidget
{
    Q_OBJECT
public:
    explicit DialogoCorreosAviso(QWidget* padre = nullptr);

    QLineEdit* campo() const { return _campo; }
    // El error que se ve, vacío sin él.
    QString error() const;
    void aceptar();

    static QCoro::Task<std::optional<QStringList>> elegirEn(QWidget* contexto);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* _campo;
    QLabel* _error;
};

// Diálogo de la copia a otras instalaciones: el modo (reemplazar o sumar), la búsqueda sin acentos por
// nombre y cliente, elegir todas las que se ven y cada una, y el botón que cierra con la elección.
class APP_EXPORT DialogoCopiarAvisos : public QWidget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Eleccion
    {
        QList<qint64> instalaciones;
        bool reemplazar = true;
    };

    DialogoCopiarAvisos(QList<Json> ofrecidas, int origenActivos, QWidget* padre = nullptr);

    // Las que casan con la búsqueda, en el orden dado.
    QList<Json> visibles() const;
    void setBusqueda(const QString& texto);
    void alternar(qint64 id);
    // Quita todas las que se ven si ya estaban todas; si no, las añade.
    void alternarVisibles();
    void setReemplazar(bool reemplazar);
    bool reemplazar() const { return _reemplazar; }
    const QList<qint64>& seleccion() const { return _seleccion; }
    QString textoTodas() const;
    QString textoBoton() const;
    bool conAdvertencia() const;
    QLineEdit* buscador() const { return _buscador; }

    static QCoro::Task<std::optional<Eleccion>> elegirEn(QWidget* contexto, QList<Json> ofrecidas,
                                                         int origenActivos);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void _rellenar();
    void _pintarCabecera();

    QList<Json> _ofrecidas;
    int _origen;
    QString _busqueda;
    QList<qint64> _seleccion;
    bool _reemplazar = true;
    mutable std::optional<QHash<qint64, QString>> _indice;
    QList<qint64> _idsVistos;
    QLineEdit* _buscador;
    QWidget* _advertencia;
    QWidget* _todas;
    QVBoxLayout* _lista;
    QAbstractButton* _boton;
    QList<QWidget*> _modos;
};

// El paso de avisos: la nota de la revisión cada 15 minutos, los seis tipos estándar, las reglas del
// producto que vigilan la instalación, la prueba y la nota de los correos. La estructura se rehace cuando
// cambia lo que se enseña (carga, reglas, identificador del cloud); lo demás se cambia en su sitio.
class APP_EXPORT PasoAvisos : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    explicit PasoAvisos(TarjetaFormScreen* asistente);
    void refrescar() override;

    QCoro::Task<> anadirUsuariosAviso(QString clave);
    QCoro::Task<> anadirCorreoAviso(QString clave);
    QCoro::Task<> aplicarAvisosAOtras();
    QCoro::Task<> enviarPruebaAvisos();

private:
    void _construir();
    void _actualizar();
    QString _firma() const;

    QWidget* _cuerpo = nullptr;
    QString _firmaHecha;
    // Las filas de aviso, que se cambian en su sitio.
    QList<QPointer<QWidget>> _filas;
    QPointer<TarjetaAsistente> _tarjetaEstandar;
    QPointer<TarjetaAsistente> _tarjetaVelmora;
    QPointer<QLabel> _textoPrueba;
    QPointer<QAbstractButton> _botonPrueba;
};
