#pragma once

#include "app_export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class ClienteBackend;
class EditorDiagramaController;
class LienzoEditor;
class PresenciaEdicion;
class QLabel;
class QStackedLayout;
class SesionEdicionDiagrama;

// La página del editor del diagrama de un enlace: su sesión de edición, la vista de carga y de error
// ("Reintentar") y, con el documento cargado, el lienzo (la página la compone entera el editor; hasta
// entonces muestra el lienzo solo). Anuncia su presencia a los otros editores del mismo diagrama y avisa
// de quien llega. Se cierra con verdadero si hubo alguna publicación.
class APP_EXPORT DiagramaEditorScreen : public QWidget
{
    Q_OBJECT
public:
    // Empuja el editor en el navegador más cercano a `contexto` (320 ms al entrar y 220 ms al salir,
    // fundido y escala de 0,98 a 1 con curva de salida cúbica) y espera a que se cierre: verdadero si hubo
    // una publicación, falso si no o si se cerró sin valor.
    static QCoro::Task<bool> abrir(QWidget* contexto, ClienteBackend* cliente, qint64 enlaceId,
                                   QString titulo);

    DiagramaEditorScreen(ClienteBackend* cliente, qint64 enlaceId, QString titulo, QWidget* padre = nullptr);
    ~DiagramaEditorScreen() override;

    const QString& titulo() const { return _titulo; }
    SesionEdicionDiagrama* sesion() const { return _sesion; }
    PresenciaEdicion* presencia() const { return _presencia; }
    LienzoEditor* lienzo() const { return _lienzo; }
    // Sale como el botón "Salir del editor" (pregunta si hay cambios sin publicar).
    QCoro::Task<> salir();
    // Cierra la página con ese valor.
    void cerrar(bool huboPublicacion);

private:
    void _actualizar();
    QCoro::Task<> _iniciarPresencia();

    QString _titulo;
    QPointer<ClienteBackend> _cliente;
    SesionEdicionDiagrama* _sesion;
    QPointer<PresenciaEdicion> _presencia;
    QStackedLayout* _pila;
    QWidget* _carga;
    QLabel* _textoCarga;
    QWidget* _reintentar;
    QPointer<LienzoEditor> _lienzo;
    // El controlador del que es el lienzo: otra carga (tras descartar el borrador) trae otro.
    QPointer<EditorDiagramaController> _controladorLienzo;
    bool _cerrada = false;
};
