#pragma once

#include "app_export.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillaControles.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class PlantillasControlesRepositorio;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

// Dónde se aplica una plantilla: las instalaciones y los equipos que la siguen, con cuántos parámetros
// tiene cada uno cambiados a mano. Pide la lista una vez al abrirse; con más de 6 equipos trae una búsqueda
// que filtra lo cargado sin volver a pedir. Tras un fallo no se reintenta, y la línea de estado queda vacía
// (no hay lista que contar).
class APP_EXPORT UsosPlantillaDialog final : public QWidget, public MedidaDialogoEditor
{
    Q_OBJECT
public:
    UsosPlantillaDialog(ContextoDialogoEditor dialogo, PlantillaControles plantilla,
                        PlantillasControlesRepositorio* repositorio, QWidget* padre = nullptr);

    // "Cargando…", "No está aplicada en ningún equipo", "n equipos en m instalaciones", o vacía tras un
    // fallo.
    QString lineaEstado() const;
    QLineEdit* busqueda() const { return _busqueda; }
    // Lo que enseña la lista ahora, línea a línea (cabeceras de instalación y equipos con su distintivo).
    QStringList textosLista() const;
    QSize tamanoDialogo(QSize ventana) const override;

    // Abre el diálogo; acaba al cerrarse.
    static QCoro::Task<> mostrar(QWidget* contexto, PlantillaControles plantilla,
                                 PlantillasControlesRepositorio* repositorio);

    // El texto del estado sacado de la lista: cuenta la lista entera, no lo filtrado.
    static QString lineaEstadoDe(const QList<UsoPlantilla>& usos);
    // Los usos que pasan el filtro (ya en minúsculas y sin blancos a los lados).
    static QList<UsoPlantilla> filtrar(const QList<UsoPlantilla>& usos, const QString& filtro);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    void _mostrarCuerpo(QWidget* nuevo);
    void _reconstruirLista();

    ContextoDialogoEditor _dialogo;
    PlantillaControles _plantilla;
    QPointer<PlantillasControlesRepositorio> _repo;
    std::optional<QList<UsoPlantilla>> _usos;
    bool _fallo = false;
    QString _filtro;
    QLabel* _estado;
    QLineEdit* _busqueda = nullptr;
    QVBoxLayout* _cabecera;
    QWidget* _cuerpo;
    QWidget* _lista = nullptr;
};
