#pragma once
// Shared pieces of the printing tests: code-page-949 bytes of a text, the line forms of the raw
// printer output written out by hand, and a printer list that tests install.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include "common/RptPrinter.h"
#include "platform/Cp949.h"
#include "platform/PrintServer.h"
#include "platform/SettingsStore.h"

namespace pel::test {

inline QByteArray cp(const QString& s) { return toCp949(s); }
// A left-justified line and a centred line as the printer receives them.
inline QByteArray L(const QString& s) { return QByteArray("\x1b\x61\x30", 3) + cp(s) + "\r\n"; }
inline QByteArray C(const QString& s) { return QByteArray("\x1b\x61\x31", 3) + cp(s) + "\r\n"; }
inline const QByteArray kEnding("\x1b\x64\x03\x1b\x69\x1b\x64\x01", 8);

inline std::string hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

class FakePrinters : public PrinterCatalog {
public:
    explicit FakePrinters(QStringList names, QString def = {}) : m_names(std::move(names)), m_default(std::move(def)) {
        setPrinterCatalog(this);
    }
    ~FakePrinters() override { setPrinterCatalog(nullptr); }
    std::vector<PrinterEntry> printers() const override {
        std::vector<PrinterEntry> out;
        for (const QString& n : m_names) out.push_back({n, QStringLiteral("Generic"), {}});
        return out;
    }
    QString defaultPrinterName() const override { return m_default; }

private:
    QStringList m_names;
    QString m_default;
};

inline void setDrive(const QString& key, const QString& value) {
    SettingsStore::set(kAppSettings, QStringLiteral("Drive"), key, value);
}
inline void setEnv(const QString& key, const QString& value) { SettingsStore::set(kAppSettings, kSectionEnv, key, value); }

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A print server that the test scripts, installed while it lives: a queue listed in `refuse` is
// refused for that reason, every other takes the job. It keeps each job's queue and text.
class ScriptedServer : public PrintServer {
public:
    struct Sent {
        QString queue, text;
        ServerOptions options;
    };
    ScriptedServer() { setPrintServer(this); }
    ~ScriptedServer() override { setPrintServer(nullptr); }
    ServerJob submit(const QString& queue, const QString& pdfFile, const QString&, const ServerOptions& options) override {
        sent.push_back({queue, pdfText(pdfFile), options});
        const auto r = refuse.find(queue);
        if (r != refuse.end()) return {0, r->second};
        return {++m_lastJob, ServerRefusal::None};
    }
    QStringList queues() const {
        QStringList out;
        for (const Sent& s : sent) out << s.queue;
        return out;
    }
    std::map<QString, ServerRefusal> refuse;
    std::vector<Sent> sent;

private:
    int m_lastJob = 0;
};

}  // namespace pel::test
