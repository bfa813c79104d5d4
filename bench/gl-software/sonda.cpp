// Sonda de una configuración de la GL sin GPU, fuera de la aplicación: una ventana con dos vistas web (una
// página WebGL que sube una textura y dibuja 3000 triángulos en cada fotograma, y una HTML que cambia su
// texto cada 16 ms) y una etiqueta animada, durante los segundos que se den; escribe el renderizador de GL,
// si la página tuvo WebGL y sus fotogramas por segundo, y guarda una captura de la pantalla (SONDA_PNG). La
// configuración va por el entorno (QTWEBENGINE_CHROMIUM_FLAGS, QT_QUICK_BACKEND, GALLIUM_DRIVER...);
// bench/gl-software/cribar la compila y la corre con cada una.
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
static const char* pagina = R"(<!doctype html><html><body style="margin:0;background:#222">
<canvas id=c width=600 height=400></canvas><script>window.onerror=function(m){window.err=String(m)};
var gl=document.getElementById('c').getContext('webgl');window.fps=0;window.hayGl=!!gl;
if(gl){var vs=gl.createShader(gl.VERTEX_SHADER);gl.shaderSource(vs,'attribute vec2 p;uniform float t;void main(){gl_Position=vec4(p.x*cos(t)-p.y*sin(t),p.x*sin(t)+p.y*cos(t),0,1);}');gl.compileShader(vs);
var fs=gl.createShader(gl.FRAGMENT_SHADER);gl.shaderSource(fs,'precision mediump float;uniform sampler2D s;void main(){gl_FragColor=texture2D(s,gl_FragCoord.xy/400.0)+vec4(0.2,0.1,0,1);}');gl.compileShader(fs);
var pr=gl.createProgram();gl.attachShader(pr,vs);gl.attachShader(pr,fs);gl.linkProgram(pr);gl.useProgram(pr);
var b=gl.createBuffer();gl.bindBuffer(gl.ARRAY_BUFFER,b);var v=[];for(var i=0;i<3000;i++){v.push(Math.random()*2-1,Math.random()*2-1);}gl.bufferData(gl.ARRAY_BUFFER,new Float32Array(v),gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);gl.vertexAttribPointer(0,2,gl.FLOAT,false,0,0);var tl=gl.getUniformLocation(pr,'t');
var tx=gl.createTexture();var n=0,t0=performance.now();window.cuenta=function(){return n;};
function f(){var d=new Uint8Array(256*256*4);for(var i=0;i<d.length;i+=97)d[i]=(n*7+i)&255;gl.bindTexture(gl.TEXTURE_2D,tx);gl.texImage2D(gl.TEXTURE_2D,0,gl.RGBA,256,256,0,gl.RGBA,gl.UNSIGNED_BYTE,d);gl.texParameteri(gl.TEXTURE_2D,gl.TEXTURE_MIN_FILTER,gl.LINEAR);
gl.clear(gl.COLOR_BUFFER_BIT);gl.uniform1f(tl,n*0.02);gl.drawArrays(gl.TRIANGLES,0,3000);n++;var e=performance.now()-t0;if(e>1000){window.fps=n*1000/e;}requestAnimationFrame(f);}f();}
</script></body></html>)";
int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    {
        QOpenGLContext c;
        c.create();
        QOffscreenSurface s;
        s.create();
        c.makeCurrent(&s);
        std::printf("GL_RENDERER=%s\n", (const char*)c.functions()->glGetString(GL_RENDERER));
    }
    QWidget w;
    auto* l = new QHBoxLayout(&w);
    auto* a = new QWebEngineView;
    a->setHtml(QString::fromUtf8(pagina));
    l->addWidget(a);
    auto* b = new QWebEngineView;
    b->setHtml(QStringLiteral(
        "<h1 id=h>Hola</h1><script>var "
        "n=0;setInterval(function(){document.getElementById('h').textContent='Hola '+(n++)},16)</script>"));
    l->addWidget(b);
    auto* lab = new QLabel("x");
    l->addWidget(lab);
    w.resize(1400, 500);
    w.show();
    int seg = argc > 1 ? atoi(argv[1]) : 20;
    QTimer anim;
    int k = 0;
    QObject::connect(&anim, &QTimer::timeout, [&] { lab->setText(QString::number(k++)); });
    anim.start(16);
    QTimer::singleShot(seg * 1000, [&] {
        a->page()->runJavaScript("JSON.stringify({gl:window.hayGl,fps:window.fps,n:window.cuenta?window."
                                 "cuenta():-1,err:window.err})",
                                 [&](const QVariant& v) {
                                     std::printf("RESULTADO %s\n", qPrintable(v.toString()));
                                     QGuiApplication::primaryScreen()->grabWindow(0).save(
                                         qEnvironmentVariable("SONDA_PNG", "/tmp/sonda/p.png"));
                                     std::fflush(stdout);
                                     app.quit();
                                 });
    });
    return app.exec();
}
