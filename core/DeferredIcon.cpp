#include "core/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace pellor {

namespace {

class DeferredIconEngine : public QIconEngine
{
public:
    struct Shared
    {
        std::function<QIcon()> make;
        int exactUpTo = 0;
        bool made = false;
        QIcon icon;
    };

    explicit DeferredIconEngine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    QIconEngine *clone() const override { return new DeferredIconEngine(m_shared); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    // The maker has a picture for every icon deferred this way; making it
    // only to say so would cost what the deferral saves.
    bool isNull() override { return m_shared->made && m_shared->icon.isNull(); }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_shared->made && size.width() == size.height() && size.width() > 0
            && size.width() <= m_shared->exactUpTo)
            return size;
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }

private:
    const QIcon &made()
    {
        if (!m_shared->made) {
            m_shared->made = true;
            if (m_shared->make)
                m_shared->icon = m_shared->make();
            m_shared->make = nullptr; // what it held goes with it
        }
        return m_shared->icon;
    }

    // Copies of the icon share one making.
    std::shared_ptr<Shared> m_shared;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make, int exactUpTo)
{
    auto shared = std::make_shared<DeferredIconEngine::Shared>();
    shared->make = std::move(make);
    shared->exactUpTo = exactUpTo;
    return QIcon(new DeferredIconEngine(std::move(shared)));
}

} // namespace pellor
