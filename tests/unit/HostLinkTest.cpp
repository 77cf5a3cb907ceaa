// A host application's use of the shipped shared library, built with only what
// the library's target hands to its users: subclasses with their own
// meta-objects, the query value as a meta-type in queued calls, and casts.
#include "HovCefPopupView.h"
#include "HovCefView.h"
#include "HovQueryRequest.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

#ifdef HOV_INTERNAL
#error "the library's internal marker reached a host's build"
#endif

// Outside the anonymous namespace, as a host's classes are: the vtables and
// meta-objects are emitted and link against the library's exports.
class HostView : public HovCefView {
    Q_OBJECT

public:
    using HovCefView::HovCefView;

signals:
    void queryArrived(HovQueryRequest request);

protected slots:
    void processHovQueryRequest(HovQueryRequest request) override { emit queryArrived(request); }
};

class HostPopup : public HovCefPopupView {
    Q_OBJECT

public:
    using HovCefPopupView::HovCefPopupView;
};

class QueryReceiver : public QObject {
    Q_OBJECT

public:
    int received = 0;
    QString lastText = QStringLiteral("unset");

public slots:
    void take(HovQueryRequest request)
    {
        ++received;
        lastText = request.request();
    }
};

namespace {

TEST(HostLink, SubclassesExtendThePublicMetaObjects)
{
    EXPECT_EQ(HostView::staticMetaObject.superClass(), &HovCefView::staticMetaObject);
    EXPECT_EQ(HostPopup::staticMetaObject.superClass(), &HovCefPopupView::staticMetaObject);
    const QMetaObject& meta = HostView::staticMetaObject;
    const int slot = meta.indexOfSlot("processHovQueryRequest(HovQueryRequest)");
    const int signal = meta.indexOfSignal("queryArrived(HovQueryRequest)");
    ASSERT_GE(slot, 0);
    ASSERT_GE(signal, 0);
    EXPECT_TRUE(QMetaObject::checkConnectArgs(meta.method(signal), meta.method(slot)));
    EXPECT_EQ(qobject_cast<HovCefView*>(static_cast<QObject*>(nullptr)), nullptr);
}

TEST(HostLink, QueryValueTravelsThroughQueuedCalls)
{
    int argc = 1;
    char name[] = "hov_host_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const int id = qRegisterMetaType<HovQueryRequest>();
    EXPECT_GT(id, 0);
    EXPECT_EQ(QMetaType::type("HovQueryRequest"), id);
    EXPECT_EQ(qRegisterMetaType<HovQueryRequest>("HovQueryRequest"), id);

    const QVariant value = QVariant::fromValue(HovQueryRequest());
    ASSERT_TRUE(value.canConvert<HovQueryRequest>());
    EXPECT_TRUE(value.value<HovQueryRequest>().request().isEmpty()); // no query behind it

    QueryReceiver receiver;
    ASSERT_TRUE(QMetaObject::invokeMethod(&receiver, "take", Qt::QueuedConnection,
                                          Q_ARG(HovQueryRequest, HovQueryRequest())));
    EXPECT_EQ(receiver.received, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.received, 1);
    EXPECT_TRUE(receiver.lastText.isEmpty());
}

} // namespace

#include "HostLinkTest.moc"
