/*
 * Asks for a new password twice and hands the typed text to the coroutine that opened the dialog.
 * Typing in either field, pressing the eye button and trying to accept all end in `_refrescar`,
 * which redraws the echo mode, the eye button and the error line from `_aLaVista`, `_intentado`
 * and the two texts. Accepting, by button or by Intro in the second field, goes through
 * `_aceptar`, which closes with a value only when `_problema` finds nothing. No hash is computed
 * here: the result is the plain text.
 */
#include "ContrasenaDialogo.h"

#include "CamposPropiedades.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ContrasenaDialogoInterno {

constexpr IconoMaterial candadoContorno{0xe899}; // lock_outline
constexpr IconoMaterial candado{0xe897};         // lock
constexpr IconoMaterial ver{0xe8f4};             // visibility
constexpr IconoMaterial ocultar{0xe8f5};         // visibility_off
constexpr IconoMaterial info{0xe88f};            // info_outline
// Compared with `QString::size()`, so it counts UTF-16 units: "ñ" typed as one character counts 1,
// an emoji outside the basic plane 2. The message in `_problema` spells out the 3, so both must
// change together.
constexpr int minimo = 3;

// Los campos ocultos enseñan "•" por cada carácter, sea cual sea el estilo de la plataforma.
class EstiloOculto final : public QProxyStyle
{
public:
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (pista == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        // Every other hint goes to the base style, so the fields otherwise keep the look of the
        // application.
        return QProxyStyle::styleHint(pista, opcion, widget, retorno);
    }
};

// `setStyle` does not take ownership of `estilo`; the caller must keep it alive while the field
// uses it.
QLineEdit* campoOculto(const QString& nombre, QStyle* estilo)
{
    auto* c = new QLineEdit;
    c->setObjectName(nombre);
    c->setStyle(estilo);
    c->setEchoMode(QLineEdit::Password);
    // Nada de lo tecleado sale del campo: ni el menú de copiar ni el arrastre.
    c->setContextMenuPolicy(Qt::NoContextMenu);
    c->setDragEnabled(false);
    return c;
}

} // namespace ContrasenaDialogoInterno

// Returns the first problem found, or none if the pair is valid. Length goes first: "ab" and "x"
// give the length message, "abc" and "abd" give "No coinciden", "abc" twice gives none. Nothing is
// trimmed, so spaces count and must match too.
std::optional<QString> Propiedades::_problema(const QString& contrasena, const QString& repetida)
{
    if (contrasena.size() < ContrasenaDialogoInterno::minimo)
        return u"Al menos 3 caracteres"_s;
    if (contrasena != repetida)
        return u"No coinciden"_s;
    return std::nullopt;
}

Propiedades::DialogoNueva::DialogoNueva(ContextoDialogoEditor contexto, QWidget* padre)
    : QWidget(padre), _contexto(contexto)
{
    using namespace ContrasenaDialogoInterno;
    setObjectName(u"dialogoContrasenaNueva"_s);
    _estilo = new EstiloOculto;
    // One style serves both fields, and as a child of the dialog it is freed with it.
    _estilo->setParent(this);

    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // "Contraseña" con el botón de verla al final.
    auto* filaCampo = new QHBoxLayout;
    filaCampo->setSpacing(4);
    _campo = campoOculto(u"campoContrasenaNueva"_s, _estilo);
    filaCampo->addWidget(decoracionCampoEditor(_campo, u"Contraseña"_s), 1);
    _ojo = new Accion(ver, u"Ver"_s, [this] { alternarVista(); });
    _ojo->setObjectName(u"verContrasenaNueva"_s);
    filaCampo->addWidget(_ojo, 0, Qt::AlignVCenter);
    columna->addLayout(filaCampo);
    columna->addSpacing(10);

    // "Repetir contraseña" y, debajo, su error.
    _repetida = campoOculto(u"campoRepetirContrasena"_s, _estilo);
    // Only this field is filtered, so Intro in the first one does not reach `_aceptar` through
    // `eventFilter`.
    _repetida->installEventFilter(this);
    columna->addWidget(decoracionCampoEditor(_repetida, u"Repetir contraseña"_s));
    _error = etiquetaPanel(Tokens::fuente(12), TokensPropiedades::acento);
    _error->setObjectName(u"errorContrasenaNueva"_s);
    _error->setContentsMargins(12, 4, 0, 0);
    _error->hide();
    columna->addWidget(_error);
    columna->addSpacing(12);

    // La nota.
    auto* nota = new QHBoxLayout;
    nota->setSpacing(8);
    auto* icono = new QLabel(QString(QChar(info.codigo())));
    icono->setFont(IconoMaterial::fuente(16));
    colorEtiqueta(icono, TokensPropiedades::acento);
    icono->setAlignment(Qt::AlignTop);
    nota->addWidget(icono, 0, Qt::AlignTop);
    auto* texto = etiquetaPanel(Tokens::fuente(12), TokensPropiedades::secundario);
    texto->setText(u"No se guarda la contraseña, solo una huella: si se olvida, hay que poner otra. "
                   u"Restringe el paso desde el diagrama; no sustituye a los permisos de los usuarios."_s);
    texto->setWordWrap(true);
    nota->addWidget(texto, 1);
    columna->addLayout(nota);

    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [this] { _contexto.cerrar(); });
    cancelar->setObjectName(u"cancelarContrasenaNueva"_s);
    auto* proteger = new BotonDialogoPrincipal(
        u"Proteger"_s, [this] { _aceptar(); }, candado);
    proteger->setObjectName(u"protegerContrasenaNueva"_s);
    auto* marco = new MarcoDialogoEditor({.icono = candadoContorno,
                                          .titulo = u"Proteger con contraseña"_s,
                                          .subtitulo = u"Se pedirá al pulsar el botón"_s,
                                          .contenido = cuerpo,
                                          .acciones = {cancelar, proteger},
                                          .anchoMaximo = 400,
                                          .peligro = false},
                                         this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(marco);

    // Both fields refresh because the mismatch depends on the two texts: correcting either one can
    // clear the error.
    connect(_campo, &QLineEdit::textChanged, this, [this] { _refrescar(); });
    connect(_repetida, &QLineEdit::textChanged, this, [this] { _refrescar(); });
    // El primer campo toma el foco cuando el diálogo acaba de entrar (el navegador enfoca su página).
    if (_contexto.widget())
        _contexto.widget()->setFocusProxy(_campo);
    _campo->setFocus();
    // Goes last because it uses the fields, the eye button and the error label, which must exist
    // by now.
    _refrescar();
}

// Lo tecleado no sobrevive al diálogo.
Propiedades::DialogoNueva::~DialogoNueva()
{
    // Clearing a field that has text emits `textChanged` and so runs `_refrescar`; that works here
    // because the child widgets are not destroyed until the base destructor runs.
    _campo->clear();
    _repetida->clear();
}

// Stays empty until the first attempt to accept, so nobody sees an error while still typing the
// first password. From then on it follows each edit.
std::optional<QString> Propiedades::DialogoNueva::textoError() const
{
    if (!_intentado)
        return std::nullopt;
    return _problema(_campo->text(), _repetida->text());
}

void Propiedades::DialogoNueva::_aceptar()
{
    // Must be set before refreshing: otherwise `textoError` would still return nothing and the
    // rejected attempt would show no message.
    _intentado = true;
    _refrescar();
    if (_problema(_campo->text(), _repetida->text()))
        return;
    _contexto.cerrar(_campo->text());
}

void Propiedades::DialogoNueva::alternarVista()
{
    _aLaVista = !_aLaVista;
    _refrescar();
}

bool Propiedades::DialogoNueva::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _repetida && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            _aceptar();
            // Consumes the key, so neither the field nor its parents handle the same Intro again.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Propiedades::DialogoNueva::_refrescar()
{
    using namespace ContrasenaDialogoInterno;
    const QLineEdit::EchoMode modo = _aLaVista ? QLineEdit::Normal : QLineEdit::Password;
    for (QLineEdit* c : {_campo, _repetida})
        if (c->echoMode() != modo)
            c->setEchoMode(modo);
    // Icon and help name what the next press will do, not the current state: with the text in view
    // they offer "Ocultar".
    _ojo->fijar(_aLaVista ? ocultar : ver, _aLaVista ? u"Ocultar"_s : u"Ver"_s, [this] { alternarVista(); });
    _ojo->setToolTip(_aLaVista ? u"Ocultar"_s : u"Ver"_s);
    const std::optional<QString> error = textoError();
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
}

QCoro::Task<std::optional<QString>> elegirContrasena(QWidget* contexto)
{
    ConstructorDialogoEditor constructor = [](ContextoDialogoEditor d) {
        return new Propiedades::DialogoNueva(d);
    };
    auto dialogo = mostrarDialogoEditor<QString>(contexto, std::move(constructor));
    // The task is kept in the coroutine frame and moved into the await, so it lives until the
    // dialog ends.
    co_return co_await std::move(dialogo);
}
