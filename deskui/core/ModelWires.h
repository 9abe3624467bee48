// What the models' links share: the models reached through their classes
// and the wires between them, each end that cannot be reached noted in an
// unresolved list.
#pragma once

#include "AppModel.h"
#include "UnresolvedList.h"
#include "ControllerLinks.h"

#include <QObject>

#include <type_traits>

class ModelWires {
public:
    ModelWires(AppModel *model, UnresolvedList &unresolved) : mModel(model), mUnresolved(unresolved) {}

    // The model of class M, as a wire's end: "M (missing)" when the program
    // did not create it, "M M" when the object under that class's name is
    // of another class.
    template <class M>
    M *end()
    {
        return end<M>(M::staticMetaObject.className(), mModel->object(M::staticMetaObject.className()));
    }
    // Another object, as a wire's end: "Name (missing)" when it is not
    // there, "Name Class" when it is not of that class.
    template <class M>
    M *end(const char *name, QObject *obj)
    {
        M *m = qobject_cast<M *>(obj);
        if (obj == nullptr)
            mUnresolved.noteMissing(name);
        else if (m == nullptr)
            mUnresolved.noteMember(name, M::staticMetaObject.className());
        return m;
    }

    // Sender's signal to the receiver's member (a slot, a signal to relay,
    // or a call living as long as the receiver), direct, and once only for
    // a member; skipped when either end is missing.
    template <class S, class Signal, class R, class Member>
    void link(S *sender, Signal signal, R *receiver, Member member)
    {
        const Qt::ConnectionType type = std::is_member_function_pointer_v<Member>
                                            ? Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection)
                                            : Qt::DirectConnection;
        if (sender != nullptr && receiver != nullptr)
            made << QObject::connect(sender, signal, receiver, member, type);
    }

    Connections made;

private:
    AppModel *mModel;
    UnresolvedList &mUnresolved;
};
