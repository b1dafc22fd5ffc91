/*
 * Connects the commands that open document screens to the code that builds them, by handing
 * ScreenRegistry one function per command. Editors are registered as views: their function creates
 * the widget, initialises it and returns it. The two counter screens are registered as dialogs
 * instead, and run modally inside their own function without returning a widget.
 */
#include "documents/ui/DocumentScreens.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DanTuiView.h"
#include "documents/ui/DanXsHuanView.h"
#include "documents/ui/DanfkView.h"
#include "documents/ui/DanlinshouDlg.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "documents/ui/DanpandianView.h"
#include "documents/ui/DanxsTuiView.h"
#include "documents/ui/DanxsView.h"
#include "documents/ui/DiaoboDanView.h"
#include "documents/ui/OrderViews.h"
#include "documents/ui/SunyiViews.h"

namespace {
// Opening takes the open request at once, before anything else can change it.
template <typename View>
QWidget* openEditor()
{
    // No parent is given and the bare pointer is returned, so the widget passes to whoever calls
    // the function.
    auto* v = new View;
    v->OnInitialUpdate();
    return v;
}
}

void registerDocumentScreens()
{
    // Each view class needs a constructor callable without arguments and an accessible
    // OnInitialUpdate(), or its openEditor instance does not compile.
    ScreenRegistry::registerView(cmd::OnOpenDanJin, &openEditor<CDanJinView>);
    ScreenRegistry::registerView(cmd::OnOpenDanTui, &openEditor<CDanTuiView>);
    ScreenRegistry::registerView(cmd::OnOpenDanxs, &openEditor<CDanxsView>);
    ScreenRegistry::registerView(cmd::OnOpenDanxsTui, &openEditor<CDanxsTuiView>);
    ScreenRegistry::registerView(cmd::OnOpenDanXsHuan, &openEditor<CDanXsHuanView>);
    ScreenRegistry::registerView(cmd::OnOpenDiaoboDan, &openEditor<CDiaoboDanView>);
    ScreenRegistry::registerView(cmd::OnOpenBaosunDan, &openEditor<CBaosunDanView>);
    ScreenRegistry::registerView(cmd::OnOpenDanBaoyi, &openEditor<CDanBaoyiView>);
    ScreenRegistry::registerView(cmd::OnOpenDanJinDin, &openEditor<CDanJinDinView>);
    ScreenRegistry::registerView(cmd::OnOpenDanxsding, &openEditor<CDanxsdingView>);
    ScreenRegistry::registerView(cmd::OnOpenDanfk, &openEditor<CDanfkView>);
    ScreenRegistry::registerView(cmd::OnOpenDansk, &openEditor<CDanskView>);
    // The counter takes the open request as it is made; a sale that is not there shows nothing.
    ScreenRegistry::registerDialog(cmd::OnOpenDanlinshou, [](QWidget* parent) {
        // The dialog lives on the stack and is destroyed when the function returns, so no pointer
        // to it may be kept.
        CDanlinshouDlg dlg(parent);
        if (dlg.OnInitDialog())
            dlg.DoModal();
    });
    ScreenRegistry::registerDialog(cmd::OnOpenDanlinshouTui, [](QWidget* parent) {
        CDanlinshouTuiDlg dlg(parent);
        if (dlg.OnInitDialog())
            dlg.DoModal();
    });
    ScreenRegistry::registerView(cmd::OnOpenDanpandian, &openEditor<CDanpandianView>);
}
