// The view's meta-object as the browser client and the host application rely
// on it: slot names, order, signatures, parameter names and access.
#include "HovCefView.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <gtest/gtest.h>

namespace {

// Pins down the meta-object of HovCefView, which queued and by-name calls depend on. One table
// lists the expected slots in declaration order; the tests compare it with the real meta-object by
// index, then check which argument types Qt can register by itself. No view or application object
// is created, as the static meta-object is enough.
struct SlotCase {
    const char* signature;
    const char* parameterNames;  // comma separated
    QMetaMethod::Access access;
};

// Row i must match the slot at methodOffset() + i, so a new slot belongs at its declared position
// here. Signatures and parameter names are compared as exact text, spelling included.
const SlotCase kSlots[] = {
    {"onLaunchUrl(std::wstring)", "url", QMetaMethod::Public},
    {"processHovUrlRequest(QString)", "url", QMetaMethod::Protected},
    {"processHovQueryRequest(HovQueryRequest)", "reqeust", QMetaMethod::Protected},
    {"onLaunchInternalUrl(std::wstring)", "url", QMetaMethod::Protected},
    {"onAddressChange(std::wstring,bool,bool)", "address,isPopup,redirect", QMetaMethod::Protected},
    {"onTitleChange(std::wstring,bool)", "title,isPopup", QMetaMethod::Protected},
    {"onStartVoiceChat()", "", QMetaMethod::Protected},
    {"onRecordStatsActionCount(std::wstring,std::wstring,uint32_t)", "category,action,index",
     QMetaMethod::Protected},
    {"onRecordStatsActionIntString(std::wstring,std::wstring,uint32_t,int,std::wstring)",
     "category,action,index,value,str", QMetaMethod::Protected},
    {"onExternalPageLoadEnd(bool)", "loadSucess", QMetaMethod::Protected},
    {"onMainPageLoadEnd(bool,bool,std::string&)", "loadSucess,isPopup,popupName", QMetaMethod::Protected},
    {"onCloseCurrentWindow()", "", QMetaMethod::Protected},
    {"onReconnect()", "", QMetaMethod::Protected},
    {"onPopupNewWindow()", "", QMetaMethod::Private},
};

TEST(HovCefViewMeta, ClassHasFourteenSlotsAndNothingElse)
{
    const QMetaObject& meta = HovCefView::staticMetaObject;
    EXPECT_STREQ(meta.className(), "HovCefView");
    EXPECT_EQ(meta.superClass(), &QWidget::staticMetaObject);
    // methodCount() includes what QWidget and QObject declare; subtracting the offset leaves the
    // class's own methods. The same holds for the three counts below.
    EXPECT_EQ(meta.methodCount() - meta.methodOffset(), 14);
    EXPECT_EQ(meta.propertyCount() - meta.propertyOffset(), 0);
    EXPECT_EQ(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
    EXPECT_EQ(meta.classInfoCount() - meta.classInfoOffset(), 0);
    EXPECT_EQ(meta.constructorCount(), 0);
}

TEST(HovCefViewMeta, SlotsInOrderWithSignaturesNamesAndAccess)
{
    const QMetaObject& meta = HovCefView::staticMetaObject;
    // The bound repeats the number of rows in kSlots, so the two have to change together.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(kSlots[i].signature);
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot);
        EXPECT_EQ(method.methodSignature(), QByteArray(kSlots[i].signature));
        // A slot without parameters has an empty name list, which joins to "" and matches the
        // empty string in its row.
        EXPECT_EQ(method.parameterNames().join(','), QByteArray(kSlots[i].parameterNames));
        EXPECT_EQ(method.access(), kSlots[i].access);
        EXPECT_EQ(QByteArray(method.typeName()), QByteArray("void"));
        // Looking the slot up by signature must lead back to the same index, so that no other
        // method answers to that text.
        EXPECT_EQ(meta.indexOfSlot(kSlots[i].signature), meta.methodOffset() + i);
    }
}

TEST(HovCefViewMeta, QueryRequestIsTheOnlyRegisteredArgumentType)
{
    // The meta-object registers an argument type when it is first asked for
    // it; ask for every slot's, then look the types up by name.
    const QMetaObject& meta = HovCefView::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // The returned ids are not needed here; the call is made for its side effect of
        // registering a type.
        for (int p = 0; p < method.parameterCount(); ++p)
            method.parameterType(p);
    }
    // Offset 2 is processHovQueryRequest, the third row of kSlots; moving that slot means changing
    // this number.
    const QMetaMethod query = meta.method(meta.methodOffset() + 2);
    EXPECT_NE(query.parameterType(0), int(QMetaType::UnknownType));
    EXPECT_EQ(QMetaType::type("HovQueryRequest"), query.parameterType(0));
    EXPECT_EQ(QMetaType::typeName(query.parameterType(0)), QByteArray("HovQueryRequest"));
    // Not movable: Qt constructs, copies and destroys values.
    const QMetaType::TypeFlags flags = QMetaType::typeFlags(query.parameterType(0));
    // These flags matter for queued calls, where Qt copies the argument into the event and
    // destroys the copy afterwards.
    EXPECT_TRUE(flags & QMetaType::NeedsConstruction);
    EXPECT_TRUE(flags & QMetaType::NeedsDestruction);
    EXPECT_FALSE(flags & QMetaType::MovableType);
    // The host application registers these two itself.
    EXPECT_EQ(QMetaType::type("std::wstring"), int(QMetaType::UnknownType));
    // Holds only while nothing in the process has registered the name. Qt looks it up as text, so
    // uint32_t stays unknown although uint itself is a built-in type.
    EXPECT_EQ(QMetaType::type("uint32_t"), int(QMetaType::UnknownType));
}

} // namespace
