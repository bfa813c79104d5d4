#pragma once

#include "app_export.h"

#include "EditorAlarmaVelmora.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Notificaciones/AlarmaVelmora.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

#include <functional>
#include <optional>

class AlarmasVelmoraServicio;
class Animacion;
class EfectoShell;
class InterruptorAvisos;
class QAbstractButton;
class QLabel;
class QScrollArea;

// Los textos de una tarjeta de regla, sin widgets.
namespace PestanaVelmora {

enum class Tono
{
    avisando,  // rojo
    vigilando, // verde
    apagado,   // gris: en pausa o buscando equipos
};

struct EstadoTarjeta
{
    QString texto;
    Tono tono = Tono::apagado;
    bool operator==(const EstadoTarjeta&) const = default;
};

// "Pausada"; "Avisando hace…" o "Vigilando"; por modelo, "T de N equipos avisando", "Vigilando N equipos" o
// "Buscando equipos…".
APP_EXPORT EstadoTarjeta estado(const AlarmaVelmora& alarma);
// La línea gris bajo el título: por modelo "Equipos como «equipo» › lectura · dónde"; si no, instalación,
// equipo y (solo con nombre propio) la lectura, unidos por " › ".
APP_EXPORT QString subtitulo(const AlarmaVelmora& alarma, const QHash<qint64, QString>& nombres);
// "Comprobada hace…" (por modelo) o "Último valor: v · hace…"; nada sin comprobación.
APP_EXPORT std::optional<QString> comprobacion(const AlarmaVelmora& alarma);
// Una línea por equipo disparado (seis como mucho) y "y N más" con el resto; solo en una regla por modelo
// activa.
APP_EXPORT QStringList equiposDisparados(const AlarmaVelmora& alarma, const QHash<qint64, QString>& nombres);
// "1 alarma", "N alarmas".
APP_EXPORT QString resumen(int reglas);
// Lo que tarda en entrar la entrada de esa posición: 380 ms más 50 por posición, hasta la octava.
APP_EXPORT int duracionEntradaMs(int posicion);

// Anchos de la pestaña: compacta con la ventana por debajo de 700; dos columnas desde 980 de cuerpo.
inline constexpr int anchoCompacto = 700;
inline constexpr int anchoDosColumnas = 980;

// Entrada escalonada: aparece subiendo 14 px mientras se funde, una sola vez.
class APP_EXPORT Entrada : public QWidget
{
    Q_OBJECT
public:
    Entrada(QWidget* contenido, int posicion, bool yaVista, QWidget* padre = nullptr);
    double progreso() const;
    int duracionMs() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicar();

    QPointer<QWidget> _contenido;
    Animacion* _anim;
    QPointer<EfectoShell> _efecto;
};

// Una regla: icono de estado, título, subtítulo, chips y, en las propias, el interruptor y el menú.
class APP_EXPORT TarjetaAlarma : public QWidget
{
    Q_OBJECT
public:
    struct Acciones
    {
        std::function<void(const AlarmaVelmora&)> editar;
        std::function<void(const AlarmaVelmora&, bool)> cambiarActiva;
        std::function<void(const AlarmaVelmora&)> borrar;
        std::function<void(const AlarmaVelmora&)> dejarDeRecibir;
    };

    TarjetaAlarma(AlarmaVelmora alarma, bool propia, const QHash<qint64, QString>& nombres, Acciones acciones,
                  QWidget* padre = nullptr);

    const AlarmaVelmora& alarma() const { return _alarma; }
    bool propia() const { return _propia; }
    // Nulo en las reglas de otros.
    InterruptorAvisos* interruptor() const { return _interruptor; }
    QAbstractButton* botonMenu() const { return _menu; }
    // Devuelve el interruptor a lo guardado (tras un cambio que falló).
    void restaurarInterruptor();
    // La tarjeta enseñaba antes ese estado (de un dibujo anterior de la pestaña): el borde, la sombra y el
    // icono pasan de él al de ahora en 260 ms.
    void venirDe(bool disparada, bool activa);
    // Cuánto se ve ya el estado de ahora (1 sin cambio en curso).
    double cambioEstado() const;
    // Las entradas del menú: "Editar" y "Eliminar", o "Dejar de recibir avisos".
    QStringList entradasMenu() const;
    void elegirDelMenu(const QString& entrada);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void abrirMenu();
    void envejecer();

    AlarmaVelmora _alarma;
    bool _propia;
    Acciones _acciones;
    InterruptorAvisos* _interruptor = nullptr;
    QAbstractButton* _menu = nullptr;
    QWidget* _icono = nullptr;
    QLabel* _textoEstado = nullptr;
    QLabel* _textoComprobacion = nullptr;
    Animacion* _disparo;
};

} // namespace PestanaVelmora

// Pestaña de reglas de alarma del producto ("Velmora Intelligence"): el resumen, las secciones "MIS ALARMAS"
// y "ME AVISAN" con una tarjeta por regla, y la columna de avisos activos; una o dos columnas según el ancho.
// Todo sale del servicio de alarmas y se redibuja con cada cambio suyo. Atiende refrescar del bus de atajos.
class APP_EXPORT VelmoraTechnologyScreen : public PantallaPestana
{
    Q_OBJECT
public:
    // Sin servicio, la instancia de la aplicación.
    explicit VelmoraTechnologyScreen(std::function<void(qint64)> abrirInstalacion, QWidget* padre = nullptr,
                                     AlarmasVelmoraServicio* servicio = nullptr);
    // Acción que abre una instalación por su id (vacía si el usuario no tiene la pestaña de enlaces).
    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }

    bool compacta() const { return _compacta; }
    // Dos columnas (vacío mientras no hay lista).
    std::optional<bool> dosColumnas() const { return _dosColumnas; }
    QList<PestanaVelmora::TarjetaAlarma*> tarjetas() const;
    QAbstractButton* botonNueva() const { return _nuevaBoton; }
    // Con quién habla el editor que abre la pestaña (el servicio, si falta, el de la pestaña).
    void setDependenciasEditor(DependenciasEditorAlarma dependencias)
    {
        _dependencias = std::move(dependencias);
    }

    // Abre el editor para una regla nueva.
    QCoro::Task<> nueva();
    QCoro::Task<> editar(AlarmaVelmora alarma);
    // Preguntan antes; solo con "sí" llaman al servicio.
    QCoro::Task<> borrar(AlarmaVelmora alarma);
    QCoro::Task<> dejarDeRecibir(AlarmaVelmora alarma);
    QCoro::Task<> cambiarActiva(AlarmaVelmora alarma, bool activa);

protected:
    void alRefrescar() override;
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void reconstruir();
    void colocarBoton();
    void comprobarCompacta();
    QWidget* construirLista();
    QWidget* construirVacio();
    QWidget* construirColumnaAvisos();
    QWidget* construirResumen(int reglas, int disparadas);
    PestanaVelmora::TarjetaAlarma* tarjetaDe(qint64 id) const;

    std::function<void(qint64)> _abrirInstalacion;
    AlarmasVelmoraServicio* _servicio;
    QPointer<QWidget> _contenido;
    QAbstractButton* _nuevaBoton;
    bool _compacta = false;
    std::optional<bool> _dosColumnas;
    // Lo que ya entró una vez (tarjetas, avisos, el vacío): al redibujar no vuelve a animarse.
    QSet<QString> _vistas;
    // Lo enseñado en el dibujo anterior, para animar lo que cambia en el siguiente: las reglas que avisaban,
    // los avisos activos y, por regla, si avisaba y si estaba activa (-1: aún nada enseñado).
    int _disparadasVistas = -1;
    int _avisosVistos = -1;
    QHash<qint64, std::pair<bool, bool>> _estadosVistos;
    QHash<QString, int> _desplazamientos;
    DependenciasEditorAlarma _dependencias;
};
