#include "platform/html/html_view.h"

#include "platform/app/dialogs.h"
#include "platform/fs/files.h"
#include "platform/html/html_page_script.h"
#include "platform/html/html_page_text.h"
#include "platform/text/qt_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <deque>
#include <exception>
#include <utility>

namespace pf {

namespace {

constexpr int DefaultHistoryPages = 6;
// The engine shows page text through a data: URL, which may not exceed 2 MB once percent-encoded.
constexpr qsizetype MaxDataUrl = 2 * 1024 * 1024;
const QString PageMimeType = QStringLiteral("text/html;charset=windows-1252");

QWebEngineProfile* Profile = nullptr;

void DeleteProfile()
{
    delete Profile;
    Profile = nullptr;
}

// One profile for every view, off the record: nothing of the pages is kept on disk.
QWebEngineProfile* SharedProfile()
{
    if (Profile) return Profile;
    Profile = new QWebEngineProfile();
    Profile->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    QWebEngineScript script;
    script.setName(QStringLiteral("selvane-page"));
    script.setSourceCode(HtmlPageScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    Profile->scripts()->insert(script);
    // Post routines run last registered first, so the profile goes before the engine itself.
    qAddPostRoutine(DeleteProfile);
    return Profile;
}

std::string Bytes(const QJsonValue& value)
{
    return ToCp1252(value.toString());
}

THtmlControl ControlFrom(const QJsonObject& o)
{
    THtmlControl c;
    c.Frame = Bytes(o.value(QLatin1String("frame")));
    c.FrameIndex = o.value(QLatin1String("frameIndex")).toInt();
    c.Name = Bytes(o.value(QLatin1String("name")));
    c.Id = Bytes(o.value(QLatin1String("id")));
    c.Kind = Bytes(o.value(QLatin1String("kind")));
    c.Value = Bytes(o.value(QLatin1String("value")));
    c.Checked = o.value(QLatin1String("checked")).toBool();
    c.Changed = o.value(QLatin1String("changed")).toBool();
    c.Visible = o.value(QLatin1String("visible")).toBool();
    c.OnClick = Bytes(o.value(QLatin1String("onclick")));
    return c;
}

std::vector<THtmlControl> ControlsFrom(const QJsonArray& array)
{
    std::vector<THtmlControl> out;
    out.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue& v : array)
        out.push_back(ControlFrom(v.toObject()));
    return out;
}

// A JavaScript call of the page script's hub with JSON-encoded arguments, harmless before it exists.
QString HubCall(const char* method, const QJsonArray& args, const char* fallback)
{
    const QString list = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return QStringLiteral("window.__selvane ? window.__selvane.%1(...%2) : %3")
        .arg(QLatin1String(method), list, QLatin1String(fallback));
}

QUrl FileUrl(const std::string& fileName)
{
    if (fileName.empty()) return {};
    const QString path = QFile::decodeName(QByteArray::fromStdString(ResolveName(fileName)));
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

std::string FileNameOf(const QUrl& url)
{
    return url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString() : ToCp1252(url.toString());
}

// The document an event happened in: its local file or its URL, "" when the page script could not read it.
std::string PageFileFrom(const QJsonObject& o)
{
    const QString page = o.value(QLatin1String("page")).toString();
    return page.isEmpty() ? std::string() : FileNameOf(QUrl(page));
}

// Where an event happened: every kind of page event says it the same way.
template <class Event> void ReadPlace(const QJsonObject& o, Event& e)
{
    e.Frame = Bytes(o.value(QLatin1String("frame")));
    e.FrameIndex = o.value(QLatin1String("frameIndex")).toInt();
    e.PageFile = PageFileFrom(o);
    e.LocalPage = o.value(QLatin1String("local")).toBool();
    e.Controls = ControlsFrom(o.value(QLatin1String("controls")).toArray());
}

bool AllowedScheme(const QUrl& url)
{
    static const QStringList allowed = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob")};
    return allowed.contains(url.scheme().toLower());
}

// A BGSOUND loop attribute: a number, or "infinite" for ever (-1); anything else plays once.
int LoopCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("infinite"), Qt::CaseInsensitive) == 0) return -1;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 1;
}

template <class Handler, class Event> auto CallHandler(const char* what, const Handler& handler, const Event& e)
{
    try {
        return handler(e);
    } catch (const std::exception& ex) {
        qWarning("HTML view: %s handler failed: %s", what, ex.what());
    } catch (...) {
        qWarning("HTML view: %s handler failed", what);
    }
    return decltype(handler(e))();
}

}  // namespace

// What the page script posts reaches the view through this object.
class THtmlBridge : public QObject
{
    Q_OBJECT

public:
    explicit THtmlBridge(std::function<void(const QString&)> receive, QObject* parent)
        : QObject(parent), receive_(std::move(receive))
    {
    }
    Q_INVOKABLE void post(const QString& message) { receive_(message); }

private:
    std::function<void(const QString&)> receive_;
};

class THtmlEnginePage : public QWebEnginePage
{
public:
    THtmlEnginePage(QWebEngineProfile* profile, std::function<void(const QUrl&, NavigationType)> mainFrame,
                    std::function<bool(const QUrl&, NavigationType)> divert, QObject* parent)
        : QWebEnginePage(profile, parent), mainFrame_(std::move(mainFrame)), divert_(std::move(divert))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!AllowedScheme(url)) {
            qWarning("HTML view: navigation to a %s: address refused", qPrintable(url.scheme()));
            return false;
        }
        if (isMainFrame && divert_ && divert_(url, type)) return false;
        if (isMainFrame) mainFrame_(url, type);
        return true;
    }
    // A page's boxes are the program's boxes, so responders see them too.
    void javaScriptAlert(const QUrl&, const QString& msg) override { ShowMessage(msg); }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override
    {
        TDialogRequest request;
        request.text = msg;
        request.type = TMsgDlgType::Confirmation;
        request.buttons = mbOK | mbCancel;
        return ShowMessageDialog(request) == mrOk;
    }
    bool javaScriptPrompt(const QUrl&, const QString& msg, const QString& defaultValue, QString* result) override
    {
        QString value = defaultValue;
        if (!InputQuery(QString(), msg, value)) return false;
        *result = value;
        return true;
    }

private:
    std::function<void(const QUrl&, NavigationType)> mainFrame_;
    std::function<bool(const QUrl&, NavigationType)> divert_;
};

struct THtmlView::TImpl
{
    enum class TKind { Html, File, Url };
    struct TEntry
    {
        TKind Kind = TKind::Html;
        std::string FileName;
        QUrl Url;         // Html: the base (the file it stands for); File and Url: what is loaded
        QByteArray Html;  // Html only
        std::string Title;
    };

    THtmlView* Owner = nullptr;
    QVBoxLayout* Layout = nullptr;
    QWebEngineView* View = nullptr;
    THtmlEnginePage* Page = nullptr;
    std::unique_ptr<QTemporaryDir> CopyDir;  // copies of pages too large to be shown from text
    int CopySerial = 0;
    std::deque<TEntry> Entries;  // newest first
    int Index = 0;
    int Limit = DefaultHistoryPages;
    bool ImagesOn = true;
    bool IsLoading = false;
    bool PageNavigationPending = false;  // the page's own navigation has not arrived yet
    bool SoundAsked = false;             // the page shown asked for a background sound
    bool Dying = false;

    const TEntry* Current() const
    {
        return Index >= 0 && Index < static_cast<int>(Entries.size()) ? &Entries[static_cast<size_t>(Index)] : nullptr;
    }

    void EnsureEngine()
    {
        if (View) return;
        View = new QWebEngineView(Owner);
        View->setContextMenuPolicy(Qt::NoContextMenu);  // the owner's menu, not the engine's navigation
        Page = new THtmlEnginePage(
            SharedProfile(), [this](const QUrl& url, QWebEnginePage::NavigationType type) { MainFrameNavigation(url, type); },
            [this](const QUrl& url, QWebEnginePage::NavigationType type) { return DivertFollowedPage(url, type); },
            View);
        Page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, ImagesOn);
        auto* channel = new QWebChannel(Page);
        channel->registerObject(QStringLiteral("selvane"), new THtmlBridge([this](const QString& m) { Later([this, m] { Receive(m); }); }, channel));
        Page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
        View->setPage(Page);
        QObject::connect(Page, &QWebEnginePage::loadStarted, Owner, [this] {
            IsLoading = true;
            if (!SoundAsked) return;
            SoundAsked = false;
            Later([this] {
                THtmlSoundRequest stop;
                stop.Stop = true;
                const auto handler = Owner->OnSoundRequest;
                if (handler) CallHandler("sound", handler, stop);
            });
        });
        QObject::connect(Page, &QWebEnginePage::loadFinished, Owner, [this](bool ok) {
            PageNavigationPending = false;
            RefreshTitle([this, ok] {
                IsLoading = false;
                emit Owner->LoadFinished(ok);
            });
        });
        QObject::connect(Page, &QWebEnginePage::titleChanged, Owner, [this] { RefreshTitle(nullptr); });
        Layout->addWidget(View);
        Owner->setFocusProxy(View);
    }

    // The engine names a page without a title by its address or file name; the document itself tells.
    void RefreshTitle(std::function<void()> then)
    {
        Page->runJavaScript(QStringLiteral("document.title"), QWebEngineScript::ApplicationWorld,
                            [this, then = std::move(then)](const QVariant& title) {
                                if (Dying) return;
                                if (!Entries.empty()) {
                                    Entries[static_cast<size_t>(Index)].Title = ToCp1252(title.toString());
                                    emit Owner->HistoryChanged();
                                }
                                if (then) then();
                            });
    }

    void Push(TEntry entry)
    {
        if (Index > 0) Entries.erase(Entries.begin(), Entries.begin() + Index);
        Entries.push_front(std::move(entry));
        Index = 0;
        Trim();
        emit Owner->HistoryChanged();
    }

    void Trim()
    {
        const size_t keep = static_cast<size_t>(std::max(1, Limit));
        while (Entries.size() > keep && static_cast<int>(Entries.size()) - 1 > Index)
            Entries.pop_back();
    }

    // Pages the top frame goes to by itself (a followed link, a submit, a refresh) join the history;
    // the view's own loads are typed, and reloads stay on their entry. A redirect before such a page
    // has arrived is the server's and moves its entry; one from a page that has arrived is a new page.
    void MainFrameNavigation(const QUrl& url, QWebEnginePage::NavigationType type)
    {
        if (Dying) return;
        switch (type) {
        case QWebEnginePage::NavigationTypeTyped:
            PageNavigationPending = false;
            return;
        case QWebEnginePage::NavigationTypeReload:
        case QWebEnginePage::NavigationTypeBackForward:
            return;
        case QWebEnginePage::NavigationTypeRedirect:
            if (PageNavigationPending && !Entries.empty() && Entries[static_cast<size_t>(Index)].Kind == TKind::Url) {
                TEntry& e = Entries[static_cast<size_t>(Index)];
                e.Url = url;
                e.FileName = FileNameOf(url);
                return;
            }
            break;
        default:
            break;
        }
        TEntry entry;
        entry.Kind = TKind::Url;
        entry.Url = url;
        entry.FileName = FileNameOf(url);
        Push(std::move(entry));
        PageNavigationPending = true;
    }

    void Show(const TEntry& entry)
    {
        EnsureEngine();
        if (entry.Kind != TKind::Html) {
            Page->setUrl(entry.Url);
            return;
        }
        if (Owner->OnLocalDocument) {
            TEntry withFrames = entry;
            withFrames.Html = QByteArray::fromStdString(LocalFrames(entry.Html.toStdString(), entry.Url, 0));
            ShowText(withFrames);
            return;
        }
        ShowText(entry);
    }

    void ShowText(const TEntry& entry)
    {
        const qsizetype encoded = QByteArray("data:").size() + PageMimeType.size() + 1 + entry.Html.toPercentEncoding().size();
        if (encoded <= MaxDataUrl) {
            Page->setContent(entry.Html, PageMimeType, entry.Url);
            return;
        }
        ShowCopy(entry);
    }

    // ---- local documents through the owner's hook -------------------------------------------------------

    static constexpr int MaxFrameDepth = 5;

    // A page of the local disk the engine would read itself, not one of the view's own copies.
    bool IsLocalPage(const QUrl& url) const
    {
        if (!url.isLocalFile()) return false;
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("htm") && suffix != QLatin1String("html")) return false;
        return !CopyDir || !path.startsWith(CopyDir->path() + QLatin1Char('/'));
    }

    // A copy of the local page as the hook makes it, its frames done the same way, in the private folder;
    // its links and images resolve where the page lies. The page itself when it cannot be read.
    QUrl HookedCopy(const QUrl& url, int depth)
    {
        std::string text;
        const std::string file = QFile::encodeName(url.toLocalFile()).toStdString();
        if (!ReadFileBytes(file, text)) return url;
        text = Owner->OnLocalDocument(text, file);
        text = WithBaseHref(LocalFrames(text, url, depth + 1), url.toString(QUrl::FullyEncoded).toStdString());
        if (!CopyDir) CopyDir = std::make_unique<QTemporaryDir>();
        const QString copy = CopyDir->filePath(QStringLiteral("page%1.htm").arg(++CopySerial));
        if (!CopyDir->isValid() || !WriteFileBytes(QFile::encodeName(copy).toStdString(), text)) {
            qWarning("HTML view: %s shown as it stands (no room for its copy)", file.c_str());
            return url;
        }
        return QUrl::fromLocalFile(copy);
    }

    // The FRAME and IFRAME sources of a document that name local pages, turned to their hooked copies.
    std::string LocalFrames(const std::string& html, const QUrl& base, int depth)
    {
        if (depth >= MaxFrameDepth) return html;
        static const QRegularExpression frameSrc(
            QStringLiteral("(<i?frame\\b[^>]*?\\bsrc\\s*=\\s*)(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
            QRegularExpression::CaseInsensitiveOption);
        const QString text = QString::fromLatin1(html.data(), static_cast<qsizetype>(html.size()));
        QString out;
        qsizetype from = 0;
        auto it = frameSrc.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString src = m.captured(3);
            if (src.isEmpty()) src = m.captured(4);
            if (src.isEmpty()) src = m.captured(5);
            const QUrl target = base.resolved(QUrl(src));
            out += text.mid(from, m.capturedStart(2) - from);
            if (IsLocalPage(target))
                out += QLatin1Char('"') + HookedCopy(target, depth).toString(QUrl::FullyEncoded) + QLatin1Char('"');
            else
                out += m.captured(2);
            from = m.capturedEnd(2);
        }
        out += text.mid(from);
        const QByteArray bytes = out.toLatin1();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    // A local page the top frame goes to by itself is shown as the hook makes it instead, as a page the
    // owner loads is (its frames done too); it joins the history under its own name. True: the engine's
    // navigation is dropped. (A jump to a place in the page followed is not made.)
    bool DivertFollowedPage(const QUrl& url, QWebEnginePage::NavigationType type)
    {
        if (Dying || !Owner->OnLocalDocument || !IsLocalPage(url)) return false;
        if (type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeReload ||
            type == QWebEnginePage::NavigationTypeBackForward)
            return false;
        // A jump inside the document shown stays in it: the engine's own, or on the copy it is shown from.
        const QUrl page = url.adjusted(QUrl::RemoveFragment);
        if (url.hasFragment() && Page->url().adjusted(QUrl::RemoveFragment) == page) return false;
        if (url.hasFragment() && Current() && Current()->FileName == FileNameOf(page)) {
            const QByteArray hash = QJsonDocument(QJsonArray{url.fragment(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact);
            Page->runJavaScript(QStringLiteral("location.hash = %1[0]").arg(QString::fromUtf8(hash)));
            return true;
        }
        TEntry entry;
        entry.Kind = TKind::Html;
        entry.FileName = FileNameOf(page);
        entry.Url = page;
        std::string text;
        if (!ReadFileBytes(entry.FileName, text)) return false;
        text = Owner->OnLocalDocument(text, entry.FileName);
        entry.Html = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        Later([this, entry = std::move(entry)]() mutable {
            Push(std::move(entry));
            Show(*Current());
        });
        return true;
    }

    // A page too large for a data: URL is shown from a copy in a private folder, with a base element
    // that keeps its links and images resolving where the file it stands for lies.
    void ShowCopy(const TEntry& entry)
    {
        if (!CopyDir) CopyDir = std::make_unique<QTemporaryDir>();
        const QString copy = CopyDir->filePath(QStringLiteral("page%1.htm").arg(++CopySerial));
        const std::string text =
            WithBaseHref(entry.Html.toStdString(), entry.Url.toString(QUrl::FullyEncoded).toStdString());
        if (!CopyDir->isValid() || !WriteFileBytes(QFile::encodeName(copy).toStdString(), text)) {
            qWarning("HTML view: %lld bytes of page text could not be shown (no room for a copy)",
                     static_cast<long long>(entry.Html.size()));
            Page->setContent(QByteArray(), PageMimeType, entry.Url);
            return;
        }
        Page->setUrl(QUrl::fromLocalFile(copy));
    }

    void Receive(const QString& message)
    {
        if (Dying) return;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
        if (!doc.isObject()) {
            qWarning("HTML view: unreadable page event dropped (%s)", qPrintable(error.errorString()));
            return;
        }
        const QJsonObject o = doc.object();
        const QString kind = o.value(QLatin1String("kind")).toString();
        const QString id = o.value(QLatin1String("id")).toString();
        static const QRegularExpression hubId(QStringLiteral("^h[0-9]+$"));
        QPointer<THtmlView> alive(Owner);
        if (kind == QLatin1String("object")) {
            THtmlObjectClick click;
            click.Control = ControlFrom(o.value(QLatin1String("control")).toObject());
            click.PageFile = PageFileFrom(o);
            click.LocalPage = o.value(QLatin1String("local")).toBool();
            click.Controls = ControlsFrom(o.value(QLatin1String("controls")).toArray());
            const auto handler = Owner->OnObjectClick;
            if (handler) CallHandler("control click", handler, click);
            return;
        }
        if (kind == QLatin1String("sound")) {
            THtmlSoundRequest request;
            request.Source = Bytes(o.value(QLatin1String("src")));
            request.Loop = LoopCount(o.value(QLatin1String("loop")).toString());
            request.Frame = Bytes(o.value(QLatin1String("frame")));
            request.FrameIndex = o.value(QLatin1String("frameIndex")).toInt();
            request.PageFile = PageFileFrom(o);
            request.LocalPage = o.value(QLatin1String("local")).toBool();
            SoundAsked = true;
            const auto handler = Owner->OnSoundRequest;
            if (handler) CallHandler("sound", handler, request);
            return;
        }
        if ((kind != QLatin1String("link") && kind != QLatin1String("submit")) || !hubId.match(id).hasMatch()) {
            qWarning("HTML view: page event of unknown kind dropped");
            return;
        }
        bool handled = false;
        QString swap;
        if (kind == QLatin1String("link")) {
            THtmlLink link;
            link.Href = Bytes(o.value(QLatin1String("href")));
            link.Target = Bytes(o.value(QLatin1String("target")));
            ReadPlace(o, link);
            const auto handler = Owner->OnLinkClick;
            if (handler) handled = CallHandler("link click", handler, link);
            if (!alive || Dying || !Page) return;
            if (!handled && link.LocalPage) swap = FrameSwap(QUrl(o.value(QLatin1String("url")).toString()));
        } else {
            THtmlSubmit submit;
            submit.Action = Bytes(o.value(QLatin1String("action")));
            submit.Target = Bytes(o.value(QLatin1String("target")));
            submit.EncType = Bytes(o.value(QLatin1String("enctype")));
            submit.Method = Bytes(o.value(QLatin1String("method")));
            ReadPlace(o, submit);
            for (const QJsonValue& pair : o.value(QLatin1String("results")).toArray()) {
                const QJsonArray a = pair.toArray();
                submit.Results.emplace_back(Bytes(a.at(0)), Bytes(a.at(1)));
            }
            const auto handler = Owner->OnSubmit;
            if (handler) handled = CallHandler("form submit", handler, submit);
        }
        // A handler may close the view, or load another page (whose hub no longer knows the event).
        if (!alive || Dying || !Page) return;
        Page->runJavaScript(HubCall("decide", QJsonArray{id, handled, swap}, "false"), QWebEngineScript::ApplicationWorld);
    }

    // A local page a link of a local frame takes a frame to (the page says the address only then), as
    // the owner's hook makes it: the address of its copy (empty: the page's own address).
    QString FrameSwap(const QUrl& url)
    {
        if (!Owner->OnLocalDocument || url.isEmpty()) return {};
        const QUrl page = url.adjusted(QUrl::RemoveFragment);
        if (!IsLocalPage(page)) return {};
        QUrl copy = HookedCopy(page, 0);
        if (copy == page) return {};
        if (url.hasFragment()) copy.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
        return copy.toString(QUrl::FullyEncoded);
    }

    // Handlers and callbacks run from the event loop, not inside the engine's or the channel's own calls
    // nor in an event of the view, so one may even delete the view; once the view is gone they are dropped.
    void Later(std::function<void()> work)
    {
        if (Dying) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = QPointer<THtmlView>(Owner), work = std::move(work)] {
                if (alive) work();
            },
            Qt::QueuedConnection);
    }

    // Runs a hub call and hands its result over later.
    void Ask(const QString& script, std::function<void(const QVariant&)> done)
    {
        if (!Page || Entries.empty()) {
            Later([done = std::move(done)] { done(QVariant()); });
            return;
        }
        Page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                            [this, done = std::move(done)](const QVariant& result) {
                                Later([done, result] { done(result); });
                            });
    }
};

THtmlView::THtmlView(QWidget* parent) : QWidget(parent), d(std::make_unique<TImpl>())
{
    d->Owner = this;
    d->Layout = new QVBoxLayout(this);
    d->Layout->setContentsMargins(0, 0, 0, 0);
}

THtmlView::~THtmlView()
{
    // The engine answers outstanding calls as it goes; they must find the view marked gone.
    d->Dying = true;
    if (d->Page) d->Page->disconnect(this);
    delete d->View;
    d->View = nullptr;
    d->Page = nullptr;
}

void THtmlView::LoadHtml(const std::string& html, const std::string& fileName)
{
    TImpl::TEntry entry;
    entry.Kind = TImpl::TKind::Html;
    entry.FileName = fileName;
    entry.Url = FileUrl(fileName);
    entry.Html = QByteArray(html.data(), static_cast<qsizetype>(html.size()));
    d->Push(std::move(entry));
    d->Show(*d->Current());
}

bool THtmlView::LoadFile(const std::string& fileName)
{
    if (fileName.empty() || !FileExists(fileName)) {
        qWarning("HTML view: %s does not exist", fileName.c_str());
        return false;
    }
    TImpl::TEntry entry;
    entry.Kind = TImpl::TKind::File;
    entry.FileName = fileName;
    entry.Url = FileUrl(fileName);
    d->Push(std::move(entry));
    d->Show(*d->Current());
    return true;
}

std::string THtmlView::CurrentFile() const
{
    const TImpl::TEntry* e = d->Current();
    return e ? e->FileName : std::string();
}

std::string THtmlView::Title() const
{
    const TImpl::TEntry* e = d->Current();
    return e ? e->Title : std::string();
}

bool THtmlView::Loading() const
{
    return d->IsLoading;
}

void THtmlView::Reload()
{
    if (const TImpl::TEntry* e = d->Current()) d->Show(*e);
}

bool THtmlView::CurrentPageIsLocal() const
{
    const TImpl::TEntry* e = d->Current();
    return e && e->Url.isLocalFile();
}

std::string THtmlView::ExpandLinkName(const std::string& href) const
{
    return ExpandHtmlLinkName(CurrentPageIsLocal() ? CurrentFile() : std::string(), href);
}

bool THtmlView::Back()
{
    if (d->Index + 1 >= static_cast<int>(d->Entries.size())) return false;
    GoToHistory(d->Index + 1);
    return true;
}

bool THtmlView::Forward()
{
    if (d->Index <= 0) return false;
    GoToHistory(d->Index - 1);
    return true;
}

int THtmlView::HistoryIndex() const
{
    return d->Index;
}

void THtmlView::GoToHistory(int index)
{
    if (index < 0 || index >= static_cast<int>(d->Entries.size())) {
        qWarning("HTML view: no history entry %d (of %zu)", index, d->Entries.size());
        return;
    }
    d->Index = index;
    emit HistoryChanged();
    d->Show(*d->Current());
}

std::vector<THtmlHistoryEntry> THtmlView::History() const
{
    std::vector<THtmlHistoryEntry> out;
    for (const TImpl::TEntry& e : d->Entries)
        out.push_back({e.FileName, e.Title});
    return out;
}

void THtmlView::SetHistoryLimit(int pages)
{
    d->Limit = std::max(0, pages);
    const size_t before = d->Entries.size();
    d->Trim();
    if (d->Entries.size() != before) emit HistoryChanged();
}

void THtmlView::Find(const std::string& text, bool forward, std::function<void(bool found)> done, bool matchCase)
{
    if (!d->Page) {
        d->Later([done = std::move(done)] { if (done) done(false); });
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (!forward) flags |= QWebEnginePage::FindBackward;
    if (matchCase) flags |= QWebEnginePage::FindCaseSensitively;
    TImpl* impl = d.get();
    d->Page->findText(FromCp1252(text), flags, [impl, done = std::move(done)](const QWebEngineFindTextResult& r) {
        const bool found = r.numberOfMatches() > 0;
        impl->Later([done, found] { if (done) done(found); });
    });
}

void THtmlView::PrintToPdf(const std::string& path, std::function<void(bool ok)> done)
{
    if (!d->Page || d->Entries.empty()) {
        d->Later([done = std::move(done)] { if (done) done(false); });
        return;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(ResolveName(path)));
    auto connection = std::make_shared<QMetaObject::Connection>();
    TImpl* impl = d.get();
    *connection = connect(d->Page, &QWebEnginePage::pdfPrintingFinished, this,
                          [impl, file, connection, done = std::move(done)](const QString& printed, bool ok) {
                              if (printed != file) return;
                              QObject::disconnect(*connection);
                              impl->Later([done, ok] { if (done) done(ok); });
                          });
    d->Page->printToPdf(file);
}

void THtmlView::Print(QPrinter* printer, std::function<void(bool ok)> done)
{
    if (!d->View || !printer || d->Entries.empty()) {
        d->Later([done = std::move(done)] { if (done) done(false); });
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    TImpl* impl = d.get();
    *connection = connect(d->View, &QWebEngineView::printFinished, this, [impl, connection, done = std::move(done)](bool ok) {
        QObject::disconnect(*connection);
        impl->Later([done, ok] { if (done) done(ok); });
    });
    d->View->print(printer);
}

void THtmlView::SetImagesEnabled(bool on)
{
    if (d->ImagesOn == on) return;
    d->ImagesOn = on;
    if (!d->Page) return;
    d->Page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
    Reload();
}

bool THtmlView::ImagesEnabled() const
{
    return d->ImagesOn;
}

void THtmlView::ListControls(std::function<void(std::vector<THtmlControl>)> done)
{
    d->Ask(HubCall("list", QJsonArray{}, "'[]'"), [done = std::move(done)](const QVariant& result) {
        if (!done) return;
        const QJsonDocument doc = QJsonDocument::fromJson(result.toString().toUtf8());
        done(ControlsFrom(doc.array()));
    });
}

void THtmlView::SetControlValue(int frameIndex, const std::string& name, const std::string& value,
                                std::function<void(bool)> done)
{
    d->Ask(HubCall("setValue", QJsonArray{frameIndex, FromCp1252(name), FromCp1252(value)}, "false"),
           [done = std::move(done)](const QVariant& result) {
               if (done) done(result.toBool());
           });
}

void THtmlView::FocusControl(int frameIndex, const std::string& name, std::function<void(bool)> done)
{
    TImpl* impl = d.get();
    d->Ask(HubCall("focus", QJsonArray{frameIndex, FromCp1252(name)}, "false"),
           [impl, done = std::move(done)](const QVariant& result) {
               const bool focused = result.toBool();
               if (focused && impl->View) impl->View->setFocus(Qt::OtherFocusReason);
               if (done) done(focused);
           });
}

}  // namespace pf

#include "html_view.moc"
