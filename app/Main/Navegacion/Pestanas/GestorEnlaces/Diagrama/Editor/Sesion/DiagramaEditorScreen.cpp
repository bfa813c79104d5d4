#include "DiagramaEditorScreen.h"

#include "DialogosSesion.h"
#include "PresenciaEdicion.h"
#include "SesionEdicionDiagrama.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Lienzo/LienzoEditor.h"
#include "Main/Shell/DialogoEditor.h"
#include "Main/Shell/SnackBarUtils.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DiagramaEditorScreenInterno {

inline constexpr IconoMaterial grupo{0xe7ef};

Transicion transicionEditor()
{
    Transicion t = Transicion::fundidoEscala(320ms, 0.98, Curva::salidaCubica());
    t.duracionInversa = 220ms;
    return t;
}

} // namespace DiagramaEditorScreenInterno

QCoro::Task<bool> DiagramaEditorScreen::abrir(QWidget* contexto, ClienteBackend* cliente, qint64 enlaceId,
                                              QString titulo)
{
    auto* navegador = Navegador::de(contexto);
    if (!navegador)
        co_return false;
    auto* pantalla = new DiagramaEditorScreen(cliente, enlaceId, std::move(titulo));
    QPointer<Ruta> ruta = navegador->empujar(pantalla, DiagramaEditorScreenInterno::transicionEditor());
    if (!ruta)
        co_return false;
    const auto valor = co_await ruta->resultadoComo<bool>();
    co_return valor.value_or(false);
}

DiagramaEditorScreen::DiagramaEditorScreen(ClienteBackend* cliente, qint64 enlaceId, QString titulo,
                                           QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _cliente(cliente)
{
    setObjectName(u"diagramaEditorScreen"_s);
    QPointer<DiagramaEditorScreen> yo(this);
    _sesion = new SesionEdicionDiagrama(cliente, enlaceId,
                                        preguntasDeDialogos(this,
                                                            [yo](bool v) {
                                                                if (yo)
                                                                    yo->cerrar(v);
                                                            }),
                                        this);
    _pila = new QStackedLayout(this);
    _carga = new QWidget;
    auto* columna = new QVBoxLayout(_carga);
    columna->setContentsMargins(32, 32, 32, 32);
    columna->addStretch();
    _textoCarga = new QLabel;
    _textoCarga->setObjectName(u"estadoCargaEditor"_s);
    _textoCarga->setAlignment(Qt::AlignCenter);
    _textoCarga->setWordWrap(true);
    _textoCarga->setFont(Tokens::fuente(14));
    columna->addWidget(_textoCarga);
    auto* reintentar = new BotonDialogoSecundario(u"Reintentar"_s, [yo] {
        if (yo)
            yo->_sesion->cargar();
    });
    reintentar->setObjectName(u"reintentarEditor"_s);
    _reintentar = reintentar;
    columna->addWidget(reintentar, 0, Qt::AlignHCenter);
    columna->addStretch();
    _pila->addWidget(_carga);
    connect(_sesion, &SesionEdicionDiagrama::cambiado, this, &DiagramaEditorScreen::_actualizar);
    _actualizar();
    _sesion->cargar();
    _iniciarPresencia();
}

DiagramaEditorScreen::~DiagramaEditorScreen()
{
    // Fin de la sesión: la presencia se cierra (deja de anunciarse y quita su canal) y el borrador
    // pendiente no se escribe; solo se escribe al salir por `salir`.
    if (_presencia)
        _presencia->cerrar();
    _sesion->terminar();
}

void DiagramaEditorScreen::_actualizar()
{
    auto* controlador = _sesion->controlador();
    if (controlador && (!_lienzo || _controladorLienzo != controlador)) {
        if (_lienzo)
            _lienzo->deleteLater();
        _lienzo = new LienzoEditor(controlador);
        _controladorLienzo = controlador;
        _pila->addWidget(_lienzo);
    }
    if (controlador && _lienzo) {
        _pila->setCurrentWidget(_lienzo);
        return;
    }
    _textoCarga->setText(_sesion->cargando() ? u"Cargando…"_s : _sesion->error().value_or(QString()));
    _reintentar->setVisible(!_sesion->cargando());
    _pila->setCurrentWidget(_carga);
}

QCoro::Task<> DiagramaEditorScreen::_iniciarPresencia()
{
    QPointer<DiagramaEditorScreen> yo(this);
    auto* presencia = co_await PresenciaEdicion::conSupabase(_cliente, _sesion->enlaceId());
    if (!presencia)
        co_return;
    if (!yo || _cerrada) {
        presencia->cerrar();
        presencia->deleteLater();
        co_return;
    }
    presencia->setParent(this);
    presencia->alLlegar = [yo](const EditorPresente& llegado) {
        if (yo && !yo->_cerrada)
            SnackBarUtils::mostrar(yo, PresenciaEdicion::mensajeLlegada(llegado),
                                   QString(QChar(DiagramaEditorScreenInterno::grupo.codigo())),
                                   QColor::fromRgba(Tokens::SesionEditor::presencia), 6s);
    };
    presencia->iniciar();
    _presencia = presencia;
}

QCoro::Task<> DiagramaEditorScreen::salir()
{
    co_await _sesion->salir();
}

void DiagramaEditorScreen::cerrar(bool huboPublicacion)
{
    if (std::exchange(_cerrada, true))
        return;
    if (auto* navegador = Navegador::de(this))
        if (auto* ruta = navegador->rutaDe(this))
            navegador->sacarRuta(ruta, QVariant(huboPublicacion));
}
