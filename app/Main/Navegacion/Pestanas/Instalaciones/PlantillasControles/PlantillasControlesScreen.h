#pragma once

#include "app_export.h"

#include "SeccionesPlantillas.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class Animacion;
class FilaPlantilla;
class PlantillasControlesController;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class Temporizador;

// Una sección de la pantalla de las plantillas: un grupo (o "Sin grupo") con sus filas.
//
//   ╭───────────────────────────────────────────────────────────────╮
//   │ 📂  Nombre del grupo                                  ⋮   ⌄  │ 60 de alto
//   │     3 plantillas · en 5 equipos                               │
//   ├───────────────────────────────────────────────────────────────┤
//   │ fila                                                          │
//   │   ─────────────────────────────────────────────────────────── │
//   │ fila                                                          │
//   ╰───────────────────────────────────────────────────────────────╯
//
// Plegada solo enseña la cabecera; pliega y despliega en 260 ms. Mientras se arrastra una plantilla de
// otro grupo tiene un borde tenue en el acento; con ella encima, borde y fondo en el acento, crece un poco
// y la cabecera dice "Suelta para mover aquí".
class APP_EXPORT SeccionPlantillas final : public QWidget
{
    Q_OBJECT
public:
    enum class Arrastre
    {
        Ninguno,
        Posible,
        Encima
    };

    explicit SeccionPlantillas(std::optional<qint64> grupo, QWidget* padre = nullptr);

    std::optional<qint64> grupo() const { return _grupo; }
    void setDatos(const QString& nombre, qsizetype plantillas, int equipos, bool plegada);
    void setFilas(const QList<FilaPlantilla*>& filas);
    void setArrastre(Arrastre arrastre);
    Arrastre arrastre() const { return _arrastre; }

    const QString& nombre() const { return _nombre; }
    QString subtitulo() const;
    bool plegada() const { return _plegada; }
    // Del todo abierta (1) a del todo plegada (0).
    double despliegue() const;
    const QList<FilaPlantilla*>& filas() const { return _filas; }
    QAbstractButton* botonMenu() const { return _menu; }
    // El texto del hueco de una sección vacía, o vacío si tiene filas.
    QString textoHueco() const;
    QRect cabecera() const { return {0, 0, width(), 60}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void cabeceraTocada();
    void menuPedido();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int _altoCuerpo() const;
    void _colocar();

    std::optional<qint64> _grupo;
    QString _nombre;
    qsizetype _plantillas = 0;
    int _equipos = 0;
    bool _plegada = false;
    bool _primeraVez = true;
    Arrastre _arrastre = Arrastre::Ninguno;
    QList<FilaPlantilla*> _filas;
    QAbstractButton* _menu = nullptr;
    Animacion* _animDespliegue;
    Animacion* _animEncima;
    Animacion* _animPosible;
};

// La gestión de las plantillas de controles: todas las del sistema en sus grupos, con las cifras del
// resumen, una búsqueda, secciones que se pliegan, arrastrar una plantilla a otro grupo, y el menú de cada
// plantilla y de cada grupo. Lee y escribe por su controlador; no guarda nada entre aperturas.
class APP_EXPORT PlantillasControlesScreen final : public QWidget
{
    Q_OBJECT
public:
    // El controlador pasa a ser suyo. Empieza a cargar en seguida.
    explicit PlantillasControlesScreen(PlantillasControlesController* controlador, QWidget* padre = nullptr);
    ~PlantillasControlesScreen() override;

    PlantillasControlesController* controlador() const { return _controlador; }

    enum class Vista
    {
        Cargando,
        Error,
        Lista
    };
    Vista vista() const { return _vista; }
    QLineEdit* campoBusqueda() const { return _buscar; }
    QAbstractButton* botonNuevoGrupo() const { return _botonNuevoGrupo; }
    QAbstractButton* botonReintentar() const { return _reintentar; }
    QScrollArea* lista() const { return _scroll; }
    // Las cifras del resumen tal como se ven ahora (contando) y sus etiquetas.
    QList<int> cifras() const;
    QStringList etiquetasCifras() const;
    bool pistaVisible() const;
    // El título del estado vacío que se ve ("Todavía no hay plantillas", "Sin resultados"), o vacío.
    QString tituloVacio() const;
    QString textoVacio() const;
    QList<SeccionPlantillas*> secciones() const;
    SeccionPlantillas* seccion(std::optional<qint64> grupo) const;
    FilaPlantilla* fila(qint64 plantilla) const;
    // La tarjeta bajo el puntero mientras se arrastra, o nula.
    QWidget* tarjetaArrastre() const;
    bool autodesplazando() const;

    // Lo que harían las entradas de los menús, sin abrirlos (claves "editar", "usos", "alarma", "mover",
    // "renombrar", "borrar"; de un grupo, "renombrar" y "borrar").
    void elegirEnMenuPlantilla(qint64 plantilla, const QString& clave);
    void elegirEnMenuGrupo(qint64 grupo, const QString& clave);
    QMenu* abrirMenuPlantilla(qint64 plantilla);
    QMenu* abrirMenuGrupo(qint64 grupo);

    // Un paso del desplazamiento automático mientras se arrastra.
    void desplazarSiHaceFalta();

    // Vuelve a poner cada fila y cada sección desde cero en vez de reutilizarlas (para medir lo que ahorra
    // reutilizarlas).
    void setReconstruirTodo(bool reconstruir) { _reconstruirTodo = reconstruir; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _refrescar();
    void _cambiarVista(Vista vista);
    void _refrescarCifras();
    void _refrescarSecciones();
    void _refrescarVacio();
    void _ajustarMargenes();
    FilaPlantilla* _filaPara(qint64 id);

    void _empiezaArrastre(qint64 id, FilaPlantilla* fila, QPoint desde);
    void _mueveArrastre(QPoint global);
    void _sueltaArrastre(QPoint global);
    void _acabaArrastre();
    SeccionPlantillas* _seccionEn(QPoint global) const;

    QCoro::Task<> _cargar();
    QCoro::Task<> _mover(qint64 plantilla, std::optional<qint64> grupo);
    QCoro::Task<> _editar(qint64 plantilla);
    QCoro::Task<> _verUsos(qint64 plantilla);
    QCoro::Task<> _crearAlarma(qint64 plantilla);
    QCoro::Task<> _elegirGrupo(qint64 plantilla);
    QCoro::Task<> _renombrar(qint64 plantilla);
    QCoro::Task<> _borrar(qint64 plantilla);
    QCoro::Task<std::optional<GrupoPlantillasControles>> _nuevoGrupo();
    QCoro::Task<> _renombrarGrupo(qint64 grupo);
    QCoro::Task<> _borrarGrupo(qint64 grupo);
    void _avisarError(const QString& texto);
    void _avisarExito(const QString& texto);

    PlantillasControlesController* _controlador;
    Vista _vista = Vista::Cargando;
    bool _vistaPuesta = false;
    bool _reconstruirTodo = false;
    bool _estrecha = false;
    QWidget* _marco;
    QWidget* _espera;
    QWidget* _error;
    QAbstractButton* _reintentar = nullptr;
    QScrollArea* _scroll;
    QWidget* _contenido;
    QVBoxLayout* _columna;
    QWidget* _resumen;
    QList<QLabel*> _etiquetasCifras;
    QList<QWidget*> _cifras;
    QLineEdit* _buscar;
    QAbstractButton* _botonNuevoGrupo;
    QWidget* _pista;
    QWidget* _vacio;
    QWidget* _reserva;
    QHash<qint64, FilaPlantilla*> _filas;
    QHash<qint64, SeccionPlantillas*> _secciones;
    QList<QWidget*> _entradas;

    // El arrastre en curso.
    QPointer<FilaPlantilla> _filaArrastrada;
    QWidget* _tarjeta = nullptr;
    QPoint _desdeEnFila;
    std::optional<int> _alturaPuntero;
    Temporizador* _autodesplazamiento = nullptr;
};
