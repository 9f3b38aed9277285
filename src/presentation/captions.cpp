#include "presentation/captions.h"

#include <QDebug>

namespace krv {

namespace {

using P = CaptionPage;
using K = CaptionProperty;

// clang-format off
const CaptionRow kRows[] = {
    // Tab captions (tab numbers from 0); the blanks are part of the texts. The main window's tabs
    // and the configuration manager's buttons carry mnemonics (Alt+letter).
    {P::MainWindow, "SSTab1", K::TabCaption, 0, " &Config Manager ", "配置管理(&C)", false},
    {P::MainWindow, "SSTab1", K::TabCaption, 1, " &Edit Config ", "编辑配置(&E)", false},
    {P::MainWindow, "SSTab1", K::TabCaption, 2, " Re&mote supervision ", "远程监控(&M)", false},
    {P::MainWindow, "SSTab1", K::TabCaption, 3, "Se&tup ", "安装(&T)", false},
    {P::MainWindow, "SSTab1", K::TabCaption, 4, "&Adjust", "校准(&A)", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 0, " Module ", "  模块  ", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 1, "   Misc   ", "  杂项  ", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 2, "Inputs/Outputs  ", "  输入/输出\u3000", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 3, "  Timers  ", "  定时器  ", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 4, " Threshold  ", "  阈值  ", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 5, "Engine  Run", "  发电机运行  ", false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 6, "Maintenance", "  维护及其它  ", false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 0, "Analogue inputs", "  模拟量输入", false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 1, "Digital inputs", "  开关量输入", false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 2, "Digital outputs", "  开关量输出", false},
    {P::ConfigEditor, "SSTab4", K::TabCaption, 0, "Threshold 1", "  阈值1", false},
    {P::ConfigEditor, "SSTab4", K::TabCaption, 1, "Threshold 2", "  阈值2", false},
    {P::ConfigEditor, "SSTab6", K::TabCaption, 0, "Start Timers", "  开机定时器", false},
    {P::ConfigEditor, "SSTab6", K::TabCaption, 1, "Load/Stopping Timers", "  带载/停机定时器", false},
    {P::Monitor, "SSTab9", K::TabCaption, 0, " Mimic display ", " 模拟显示屏 ", false},
    {P::Monitor, "SSTab9", K::TabCaption, 1, " State display", " 状态显示 ", false},

    // Status line and the configuration manager buttons.
    {P::MainWindow, "Label2(23)", K::Caption, -1, "Module type", "模块类型", false},
    {P::MainWindow, "Label2(132)", K::Caption, -1, "Access level", "操作级别", false},
    {P::MainWindow, "Label2(133)", K::Caption, -1, "File loaded", "载入文件", false},
    {P::MainWindow, "FileLoad_Label", K::Caption, -1, "Default", "默认", false},
    {P::MainWindow, "Load_Command", K::Caption, -1, "&Load from disk", "载入配置(&L)", false},
    {P::MainWindow, "Save_Command", K::Caption, -1, "&Save to disk", "保存配置(&S)", false},
    {P::MainWindow, "Read_Command", K::Caption, -1, "&Read from controller", "读取配置(&R)", false},
    {P::MainWindow, "Write_Command", K::Caption, -1, "&Write to controller", "写入配置(&W)", false},
    {P::MainWindow, "Exit_Command", K::Caption, -1, "E&xit program", "退出(&X)", false},

    // Configuration editor: module options.
    {P::ConfigEditor, "Frame2(101)", K::Caption, -1, "Module Address", "模块地址", false},
    {P::ConfigEditor, "Label2(21)", K::Caption, -1, "Current", "当前的模块地址", false},
    {P::ConfigEditor, "Label2(22)", K::Caption, -1, "Setting", "模块地址设置", false},
    {P::ConfigEditor, "Frame3", K::Caption, -1, "Module Type", "模块类型", false},
    {P::ConfigEditor, "Module_Option(0)", K::Caption, -1, "Auto Start Module", "自起动模块", false},
    {P::ConfigEditor, "Module_Option(1)", K::Caption, -1, "AMF Module", "带检测市电模块", false},
    {P::ConfigEditor, "Frame9", K::Caption, -1, "Module power on ", "上电模式选择", false},
    {P::ConfigEditor, "Option1", K::Caption, -1, "Stop mode", "停机模式", false},
    {P::ConfigEditor, "Option2", K::Caption, -1, "Manual mode", "手动模式", false},
    {P::ConfigEditor, "Option3", K::Caption, -1, "Auto mode", "自动模式", false},
    {P::ConfigEditor, "Frame1", K::Caption, -1, "Crank disconnect", "起动成功条件选择", false},
    {P::ConfigEditor, "hide_Check(0)", K::Caption, -1, "Generator frequency", "发电频率", false},
    {P::ConfigEditor, "hide_Check(1)", K::Caption, -1, "Magnetic pickup", "磁电传感器", false},
    {P::ConfigEditor, "hide_Check(2)", K::Caption, -1, "Oil pressure", "油压", false},
    {P::ConfigEditor, "Label2(69)", K::Caption, -1, "Crank disconnect on generator frequency", "起动马达分离时发电机频率", false},
    {P::ConfigEditor, "Label2(121)", K::Caption, -1, "Crank disconnect on magnetic pickup", "起动马达分离时发动机速度", false},
    {P::ConfigEditor, "Label2(70)", K::Caption, -1, "Crank disconnect on oil press.", "起动马达分离时油压", false},
    {P::ConfigEditor, "Frame2(39)", K::Caption, -1, "Load current", "发电机电流", false},
    {P::ConfigEditor, "Label2(62)", K::Caption, -1, "CT primary (L1,L2,L3)", "电流互感器变比", false},
    {P::ConfigEditor, "Label2(63)", K::Caption, -1, "Generator full load rating", "发电机额定负载电流", false},
    {P::ConfigEditor, "Label2(66)", K::Caption, -1, "Percentage overcurrent", "过载电流百分比", false},
    {P::ConfigEditor, "Frame2(2)", K::Caption, -1, "Sensing options", "机组选项", false},
    {P::ConfigEditor, "Label2(1)", K::Caption, -1, "Magnetic pickup", "   磁电传感器", false},
    {P::ConfigEditor, "Label2(2)", K::Caption, -1, "flywheel teeth(*10)", "飞轮齿数(*10)", false},
    {P::ConfigEditor, "Label2(7)", K::Caption, -1, "Generator", "发电机", false},
    {P::ConfigEditor, "Label2(9)", K::Caption, -1, "Poles", "极", false},
    {P::ConfigEditor, "Label2(4)", K::Caption, -1, "AC System", "   交流制式", false},
    {P::ConfigEditor, "Frame2(0)", K::Caption, -1, "Language", "语言", false},
    {P::ConfigEditor, "Label2(0)", K::Caption, -1, "Module language", " 模块语言", false},
    {P::ConfigEditor, "Frame2(5)", K::Caption, -1, "Starting options", "起动选项", false},
    {P::ConfigEditor, "Label2(8)", K::Caption, -1, "Number of start attempts", "   起动次数", false},

    // Configuration editor: inputs and outputs.
    {P::ConfigEditor, "Label2(5)", K::Caption, -1, "Engine temperature", "温度传感器输入", false},
    {P::ConfigEditor, "Label2(10)", K::Caption, -1, "Oil pressure", "油压传感器输入", false},
    {P::ConfigEditor, "Label2(6)", K::Caption, -1, "Fuel level", "燃油位传感器输入", false},
    {P::ConfigEditor, "Label2(3)", K::Caption, -1, "Open Circuit Action", "开路动作", false},
    {P::ConfigEditor, "Label2(11)", K::Caption, -1, "Open Circuit Action", "开路动作", false},
    {P::ConfigEditor, "Label2(12)", K::Caption, -1, "Open Circuit Action", "开路动作", false},
    {P::ConfigEditor, "Label2(14)", K::Caption, -1, "Open Circuit Action", "开路动作", false},
    {P::ConfigEditor, "Check1", K::Caption, -1, "Inhibit STOP", "禁止停机", false},
    {P::ConfigEditor, "Check2", K::Caption, -1, "Inhibit STOP", "禁止停机", false},
    {P::ConfigEditor, "Check3", K::Caption, -1, "Inhibit STOP", "禁止停机", false},
    {P::ConfigEditor, "Check4", K::Caption, -1, "Inhibit STOP", "禁止停机", false},
    {P::ConfigEditor, "Frame2(6)", K::Caption, -1, "Fuel level Sensor(or Digital inpute 3)", "燃油位传感器(与开关量输入口3共用一个输入口)", false},
    {P::ConfigEditor, "Label2(18)", K::Caption, -1, "Input Type", "输入类型", false},
    {P::ConfigEditor, "Frame2(4)", K::Caption, -1, "Config Sensor1(or Digital inpute 4)", "可编程传感器(与开关量输入口4共用一个输入口)", false},
    {P::ConfigEditor, "Label2(15)", K::Caption, -1, "Input Type", "输入类型", false},
    {P::ConfigEditor, "Label2(13)", K::Caption, -1, "Curve Type", "可编程传感器输入", false},
    {P::ConfigEditor, "Frame2(16)", K::Caption, -1, "Digital inputs", "开关量输入", false},
    {P::ConfigEditor, "Label18(6)", K::Caption, -1, "Delay", "延时", false},
    {P::ConfigEditor, "Label18(7)", K::Caption, -1, "Default", "当前值", false},
    {P::ConfigEditor, "Frame2(18)", K::Caption, -1, "Relay outputs", "模块继电器输出", false},

    // Configuration editor: timers.
    {P::ConfigEditor, "Start_Timer_Label(0)", K::Caption, -1, "Mains Normal Delay", "市电正常延时", false},
    {P::ConfigEditor, "Start_Timer_Label(1)", K::Caption, -1, "Mains Abnormal Delay", "市电异常延时", false},
    {P::ConfigEditor, "Start_Timer_Label(2)", K::Caption, -1, "Start Delay", "开机延时", false},
    {P::ConfigEditor, "Start_Timer_Label(3)", K::Caption, -1, "Preheat Time", "预热时间", false},
    {P::ConfigEditor, "Start_Timer_Label(4)", K::Caption, -1, "Cranking Delay", "起动时间", false},
    {P::ConfigEditor, "Start_Timer_Label(5)", K::Caption, -1, "Crank rest time", "起动间隔时间", false},
    {P::ConfigEditor, "Start_Timer_Label(6)", K::Caption, -1, "Safety on delay", "安全运行时间", false},
    {P::ConfigEditor, "Start_Timer_Label(7)", K::Caption, -1, "Start Idle Delay", "开机怠速时间", false},
    {P::ConfigEditor, "Start_Timer_Label(8)", K::Caption, -1, "Warm Up Delay", "高速暖机时间", false},
    {P::ConfigEditor, "Load_Timer_Label(0)", K::Caption, -1, "Stop Delay", "停机延时", false},
    {P::ConfigEditor, "Load_Timer_Label(1)", K::Caption, -1, "Cooling Delay", "高温散热时间", false},
    {P::ConfigEditor, "Load_Timer_Label(2)", K::Caption, -1, "Stop Idle Delay", "停机怠速时间", false},
    {P::ConfigEditor, "Load_Timer_Label(3)", K::Caption, -1, "ETS solenoid hold time", "得电停机输出延时", false},
    {P::ConfigEditor, "Load_Timer_Label(4)", K::Caption, -1, "Fail to stop delay", "停稳延时", false},
    {P::ConfigEditor, "Load_Timer_Label(5)", K::Caption, -1, "Gens transient Delay", "发电异常延时", false},
    {P::ConfigEditor, "Load_Timer_Label(6)", K::Caption, -1, "Speed lose Delay", "速度信号丢失", false},
    {P::ConfigEditor, "Load_Timer_Label(7)", K::Caption, -1, "Overcurrent Delay", "过流延时", false},
    {P::ConfigEditor, "Load_Timer_Label(8)", K::Caption, -1, "Transfer rest Delay", "开关转换间隔时间", false},
    {P::ConfigEditor, "Load_Timer_Label(9)", K::Caption, -1, "Breaker Close Pulse", "合闸时间", false},
    {P::ConfigEditor, "Load_Timer_Label(10)", K::Caption, -1, "Gens Over Volt Delay", "发电过压延时", false},
    {P::ConfigEditor, "Load_Timer_Label(11)", K::Caption, -1, "Gens Over Freq. Delay", "发电过频延时", false},

    // Configuration editor: thresholds.
    {P::ConfigEditor, "Hard_Threshold_Label(0)", K::Caption, -1, "Mains Under Volts", "市电欠压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(1)", K::Caption, -1, "Mains Over Volts", "市电过压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(8)", K::Caption, -1, "Generator Over Volts", "发电过压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(9)", K::Caption, -1, "Generator Under Volts", "发电欠压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(4)", K::Caption, -1, "Generator Over Frequency", "发电过频阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(5)", K::Caption, -1, "Generator Under Frequency", "发电欠频阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(11)", K::Caption, -1, "Engine Over Speed", "发动机超速阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(10)", K::Caption, -1, "Engine Under Speed", "发动机欠速阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(2)", K::Caption, -1, "Battery Over Voltage", "电池过压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(3)", K::Caption, -1, "Battery Under Voltage", "电池欠压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(15)", K::Caption, -1, "Charge alternator failure", "充电失败电压阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(12)", K::Caption, -1, "Low Oil pressure", "油压过低阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(13)", K::Caption, -1, "High Temperature", "温度过高阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(14)", K::Caption, -1, "Low Fuel level", "燃油位过低阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(6)", K::Caption, -1, "Config Sensor", "可编程传感器阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(22)", K::Caption, -1, "Fuel pump on", "燃油泵开阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(23)", K::Caption, -1, "Fuel pump off", "燃油泵关阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(7)", K::Caption, -1, "Low Fuel level Warn", "燃油位低警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(16)", K::Caption, -1, "Cooling blower on", "冷却风机开阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(17)", K::Caption, -1, "Cooling blower off", "冷却风机关阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(20)", K::Caption, -1, "Gens Over Volts Warn", "发电过压警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(21)", K::Caption, -1, "Gens Under Volts Warn", "发电欠压警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(24)", K::Caption, -1, "Gens Over Frequency Warn", "发电过频警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(25)", K::Caption, -1, "Gens Under Frequency Warn", "发电欠频警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(26)", K::Caption, -1, "Percentage OverCurrent Warn", "发电过流警告百分比", false},
    {P::ConfigEditor, "Hard_Threshold_Label(27)", K::Caption, -1, "High Temperature Warn", "水温高警告阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(28)", K::Caption, -1, "Low Oil pressure Warn", "油压低警告阈值", false},

    // Configuration editor: maintenance, self-test and battery start.
    {P::ConfigEditor, "hide_Check(3)", K::Caption, -1, "Maintenance Enable", "维护使能", false},
    {P::ConfigEditor, "Hard_Threshold_Label(18)", K::Caption, -1, "Next Maintenance time", "维护时间", false},
    {P::ConfigEditor, "Hard_Threshold_Label(19)", K::Caption, -1, "Maintenance action", "维护动作", false},
    {P::ConfigEditor, "Frame2(21)", K::Caption, -1, ".", "机组自检设置", false},
    {P::ConfigEditor, "hide_Check(5)", K::Caption, -1, "Self Test Enable", "自检使能", false},
    {P::ConfigEditor, "Hard_Threshold_Label(30)", K::Caption, -1, "Delay", "机组自检延时", false},
    {P::ConfigEditor, "Hard_Threshold_Label(31)", K::Caption, -1, "Running Time", "机组自检时间", false},
    {P::ConfigEditor, "hide_Check(6)", K::Caption, -1, "Bats Under Volt Start Enable", "电池欠压开机使能", false},
    {P::ConfigEditor, "Hard_Threshold_Label(29)", K::Caption, -1, "Bats Under Volt Start", "电池欠压开机阈值", false},
    {P::ConfigEditor, "Hard_Threshold_Label(32)", K::Caption, -1, "Bats Normal Volt Stop", "电池正常停机阈值", false},
    {P::ConfigEditor, "Start_Timer_Label(9)", K::Caption, -1, "Bats UV Start Delay", "电池欠压开机延时", false},
    {P::ConfigEditor, "Start_Timer_Label(10)", K::Caption, -1, "Bats Normal Stop Delay", "电池正常停机延时", false},
    {P::ConfigEditor, "Start_Timer_Label(11)", K::Caption, -1, "Bats Max Time Of Charge", "电池最大充电时间", false},

    // Counter page (engine hours, energy, number of starts), "Engine  Run" tab of the editor.
    {P::Counters, "Frame201(91)", K::Caption, -1, "Engine Hours Run", "发电机运行时间", false},
    {P::Counters, "Frame2(92)", K::Caption, -1, "Hours run", "设置发电机运行时间", false},
    {P::Counters, "hour_eng", K::Caption, -1, "Hour", "小时", false},
    {P::Counters, "Label66(5)", K::Caption, -1, "Mins", "分钟", false},
    {P::Counters, "RuntimeSet_Command", K::Caption, -1, "Set", "设置", false},
    {P::Counters, "Frame2(94)", K::Caption, -1, "Current module reading", "当前模块", false},
    {P::Counters, "Label66(7)", K::Caption, -1, "Hours run", "运行时间", false},
    {P::Counters, "Label266", K::Caption, -1, "Hour:Mins", "小时:分钟", false},
    {P::Counters, "Frame201(48)", K::Caption, -1, "Generator energy", "发电机电能", false},
    {P::Counters, "Frame2(108)", K::Caption, -1, "Set Generator energy to", "设置发电机电能", false},
    {P::Counters, "RunEnergySet_Command", K::Caption, -1, "Set", "设置", false},
    {P::Counters, "Frame2(49)", K::Caption, -1, "Current module reading", "当前模块", false},
    {P::Counters, "Label66(10)", K::Caption, -1, "Generator energy", "发电机电能", false},
    {P::Counters, "Frame2(102)", K::Caption, -1, "Number of starts", "起动次数", false},
    {P::Counters, "Frame2(95)", K::Caption, -1, "Set number of starts to", "设置起动次数", false},
    {P::Counters, "RunNumSet_Command", K::Caption, -1, "Set", "设置", false},
    {P::Counters, "Frame2(97)", K::Caption, -1, "Current module reading", "当前模块", false},
    {P::Counters, "Label66(8)", K::Caption, -1, "Number of starts", "起动次数", false},

    // Monitoring page.
    {P::Monitor, "Test_Misc_Label(0)", K::Caption, -1, "Auto", "自动模式", false},
    {P::Monitor, "Test_Misc_Label(1)", K::Caption, -1, "Manual", "手动模式", false},
    {P::Monitor, "Test_Misc_Label(3)", K::Caption, -1, "Test", "试机模式", false},
    {P::Monitor, "Test_Misc_Label(4)", K::Caption, -1, "Stop", "停机模式", false},
    {P::Monitor, "Test_Misc_Label(5)", K::Caption, -1, "Alarm", "公共报警", false},
    {P::Monitor, "Remote_Command(0)", K::Caption, -1, "Start", "起动", false},
    {P::Monitor, "Remote_Command(1)", K::Caption, -1, "Stop", "停机", false},
    {P::Monitor, "Remote_Command(2)", K::Caption, -1, "Test", "试机", false},
    {P::Monitor, "Remote_Command(3)", K::Caption, -1, "Auto", "自动", false},
    {P::Monitor, "Remote_Command(4)", K::Caption, -1, "Manual", "手动", false},
    {P::Monitor, "Test_Misc_Label(7)", K::Caption, -1, "Temperature", "温度", false},
    {P::Monitor, "Test_Misc_Label(8)", K::Caption, -1, "Oil Pressure", "油压", false},
    {P::Monitor, "Test_Misc_Label(9)", K::Caption, -1, "Tachometer", "转速", false},
    {P::Monitor, "Test_Misc_Label(6)", K::Caption, -1, "Battery Volt", "电池电压", false},
    {P::Monitor, "Test_Misc_Label(23)", K::Caption, -1, "Battery Volt", "蓄电池组电压", false},
    {P::Monitor, "Test_Misc_Label(12)", K::Caption, -1, "Generator Run Time", "发电机运行时间", false},
    {P::Monitor, "Test_Misc_Label(13)", K::Caption, -1, "Hour:Min", "小时：分钟", false},
    {P::Monitor, "Test_Misc_Label(14)", K::Caption, -1, "Active Power", "有功功率", false},
    {P::Monitor, "Test_Misc_Label(15)", K::Caption, -1, "Generator Energy", "发电机累计电能", false},
    {P::Monitor, "Label3", K::Caption, -1, "Apparent Power ", "视在功率", false},
    {P::Monitor, "Label14", K::Caption, -1, "Power Factor", "功率因数", false},
    {P::Monitor, "BA1_Type_Label", K::Caption, -1, "Fuel level", "燃油位", false},
    {P::Monitor, "Label15", K::Caption, -1, "Config Sensor", "可编程传感器", false},
    {P::Monitor, "BA2_Type_Label", K::Caption, -1, "Blind power", "无功功率", false},
    {P::Monitor, "BA3_Type_Label", K::Caption, -1, "D+ Volt", "充电机电压", false},
    {P::Monitor, "StateName_Label", K::Caption, -1, "Module runing state", "模块运行状态", false},
    {P::Monitor, "NORMAL_Label", K::Caption, -1, "NORMAL", "正  常", false},
    {P::Monitor, "Frame2(51)", K::Caption, -1, "Module State (if present)", "模块状态", false},
    {P::Monitor, "GENS_State_Label", K::Caption, -1, "GENS STATE", "发电状态", false},
    {P::Monitor, "MAINS_State_Label", K::Caption, -1, "MAINS STATE", "市电状态", false},
    {P::Monitor, "WARN_Label(0)", K::Caption, -1, "WARNING", "警告", false},
    {P::Monitor, "WARN_Label(1)", K::Caption, -1, "WARNING", "警告", false},
    {P::Monitor, "SHUTDOWN_Label(0)", K::Caption, -1, "SHUTDOWN", "停机", false},
    {P::Monitor, "SHUTDOWN_Label(1)", K::Caption, -1, "SHUTDOWN", "停机", false},
    {P::Monitor, "Frame2(1)", K::Caption, -1, "Module information", "模块信息", false},
    {P::Monitor, "Frame2(54)", K::Caption, -1, "Digital Inputs", "开关量输入", false},
    {P::Monitor, "Input_Label(1)", K::Caption, -1, "Digital input 1", "开关量输入1", false},
    {P::Monitor, "Input_Label(2)", K::Caption, -1, "Digital input 2", "开关量输入2", false},
    {P::Monitor, "Input_Label(3)", K::Caption, -1, "Digital input 3", "开关量输入3", false},
    {P::Monitor, "Input_Label(4)", K::Caption, -1, "Digital input 4", "开关量输入4", false},
    {P::Monitor, "Input_Label(5)", K::Caption, -1, "Digital input 5", "开关量输入5", false},
    {P::Monitor, "Input_Label(7)", K::Caption, -1, "Emerg.Stop input", "紧急停机输入", false},
    {P::Monitor, "Frame2(55)", K::Caption, -1, "Digital Outputs", "继电器输出", false},
    {P::Monitor, "Out_Label(1)", K::Caption, -1, "Digital output 1", "开关量输出1", false},
    {P::Monitor, "Out_Label(2)", K::Caption, -1, "Digital output 2", "开关量输出2", false},
    {P::Monitor, "Out_Label(3)", K::Caption, -1, "Digital output 3", "开关量输出3", false},
    {P::Monitor, "Out_Label(4)", K::Caption, -1, "Digital output 4", "开关量输出4", false},
    {P::Monitor, "Out_Label(0)", K::Caption, -1, "Digital output 5", "开关量输出5", false},
    {P::Monitor, "Label57(4)", K::Caption, -1, "Fuel relay active", "燃油继电器输出", false},
    {P::Monitor, "Label57(5)", K::Caption, -1, "Start relay active", "起动继电器输出", false},

    // Setup page.
    {P::Setup, "Frame2(81)", K::Caption, -1, "Communications settings", "通信设置", false},
    {P::Setup, "Label66(9)", K::Caption, -1, "COM port :", "COM 端口", false},
    {P::Setup, "COM_Refresh_Command", K::Caption, -1, "Refresh", "刷新", false},
    {P::Setup, "Net_Port_Label", K::Caption, -1, "Network port :", "网络端口", false},
    {P::Setup, "Net_Connect_Command", K::Caption, -1, "Connect", "连接", false},
    {P::Setup, "Find_Controllers_Command", K::Caption, -1, "Find controllers…", "查找控制器...", false},
    {P::Setup, "Fleet_Command", K::Caption, -1, "Fleet…", "机组群...", false},
    {P::Setup, "Label66(0)", K::Caption, -1, "Baud rate :", "波特率", false},
    {P::Setup, "Label66(1)", K::Caption, -1, "Data Bit :", "数据位", false},
    {P::Setup, "Label66(2)", K::Caption, -1, "Parity bit :", "奇偶校验位", false},
    {P::Setup, "Label66(3)", K::Caption, -1, "Stop bit :", "停止位", false},
    {P::Setup, "Frame2(82)", K::Caption, -1, "Security settings", "安全设置", false},
    {P::Setup, "Frame2(83)", K::Caption, -1, "Change password", "修改密码", false},
    {P::Setup, "OperatorPass_Command", K::Caption, -1, "Operator", "操作员", false},
    {P::Setup, "TechnicianPass_Command", K::Caption, -1, "Technician", "技术员", false},
    {P::Setup, "EngineerPass_Command", K::Caption, -1, "Engineer", "工程师", false},

    // Designed in Chinese: the calibration page and the communication-state caption.
    {P::Adjust, "Frame8(0)", K::Caption, -1, "Mains Volt", "市电电压", true},
    {P::Adjust, "Frame8(1)", K::Caption, -1, "Gens Volt", "发电电压", true},
    {P::Adjust, "Frame8(2)", K::Caption, -1, "Load Current", "负载电流", true},
    {P::Adjust, "Frame8(3)", K::Caption, -1, "Engine", "发动机", true},
    {P::Adjust, "Command4(0)", K::Caption, -1, "Default", "设置默认", true},
    {P::Adjust, "Command4(1)", K::Caption, -1, "Default", "设置默认", true},
    {P::Adjust, "Command4(2)", K::Caption, -1, "Default", "设置默认", true},
    {P::Adjust, "Command4(3)", K::Caption, -1, "Default", "设置默认", true},
    {P::Adjust, "Command3(0)", K::Caption, -1, "Set All", "设置全部", true},
    {P::Adjust, "Command3(1)", K::Caption, -1, "Set All", "设置全部", true},
    {P::Adjust, "Command3(2)", K::Caption, -1, "Set All", "设置全部", true},
    {P::Adjust, "Command3(3)", K::Caption, -1, "Set All", "设置全部", true},
    {P::Adjust, "Command2(0)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(1)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(2)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(3)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(4)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(5)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(6)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(7)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(8)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(9)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(10)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(11)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(12)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(13)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(14)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "Command2(15)", K::Caption, -1, "Set", "设置", true},
    {P::Adjust, "LblCaption(9)", K::Caption, -1, "Water Temp", "水温", true},
    {P::Adjust, "LblCaption(10)", K::Caption, -1, "Oil pressure", "油压", true},
    {P::Adjust, "LblCaption(11)", K::Caption, -1, "Fuel level", "液位", true},
    {P::Adjust, "LblCaption(12)", K::Caption, -1, "Battery Volt", "电池电压", true},
    {P::Adjust, "LblCaption(13)", K::Caption, -1, "Charge Volt", "充电机", true},
    {P::Adjust, "LblCaption(14)", K::Caption, -1, "Conf.Sensor", "编程传感器", true},
    {P::Adjust, "LblCaption(15)", K::Caption, -1, "Bats Volt", "蓄电池组电压", true},
    {P::MainWindow, "Label5", K::Caption, -1, "Com State:", "通讯状态：", true},

    // Row captions of the calibration page, the same in both languages.
    {P::Adjust, "LblCaption(0)", K::Caption, -1, "Ua", "Ua", false},
    {P::Adjust, "LblCaption(1)", K::Caption, -1, "Ub", "Ub", false},
    {P::Adjust, "LblCaption(2)", K::Caption, -1, "Uc", "Uc", false},
    {P::Adjust, "LblCaption(3)", K::Caption, -1, "Ua", "Ua", false},
    {P::Adjust, "LblCaption(4)", K::Caption, -1, "Ub", "Ub", false},
    {P::Adjust, "LblCaption(5)", K::Caption, -1, "Uc", "Uc", false},
    {P::Adjust, "LblCaption(6)", K::Caption, -1, "Ia", "Ia", false},
    {P::Adjust, "LblCaption(7)", K::Caption, -1, "Ib", "Ib", false},
    {P::Adjust, "LblCaption(8)", K::Caption, -1, "Ic", "Ic", false},

    // Tooltips, Chinese only.
    {P::ConfigEditor, "OPCurve_Command", K::ToolTip, -1, "", "查看曲线", false},
    {P::ConfigEditor, "TemFuelCurve_Command", K::ToolTip, -1, "", "查看曲线", false},
    {P::ConfigEditor, "Analog1_Command", K::ToolTip, -1, "", "查看曲线", false},
    {P::ConfigEditor, "Analog2_Command", K::ToolTip, -1, "", "查看曲线", false},
    {P::Monitor, "Soft_ADDR_UpDown", K::ToolTip, -1, "", "模块地址", false},
    {P::Monitor, "Soft_ADDR_TextBox", K::ToolTip, -1, "", "模块地址", false},
    {P::MainWindow, "Label55(0)", K::ToolTip, -1, "", "模块类型", false},

    // Login dialog.
    {P::Login, "FrmAccess", K::WindowTitle, -1, "Security Access", "登录", false},
    {P::Login, "Frame1", K::Caption, -1, "Language", "语言", false},
    {P::Login, "Label1", K::Caption, -1, "Enter password:", "输入口令：", false},
    {P::Login, "cmdOK", K::Caption, -1, "&OK", "确定(&O)", false},
    {P::Login, "cmdCancel", K::Caption, -1, "&EXIT", "退出(&E)", false},

    // Password change dialog ("Cancer" is the designed caption).
    {P::Password, "FrmPassword", K::WindowTitle, -1, "Change Password", "修改密码", false},
    {P::Password, "Label1", K::Caption, -1, "Enter new password:", "输入新密码", false},
    {P::Password, "Label2", K::Caption, -1, "Re-Enter new password:", "再次输入新密码", false},
    {P::Password, "cmdOK", K::Caption, -1, "OK", "确定", false},
    {P::Password, "cmdCancel", K::Caption, -1, "Cancer", "取消", false},
};
// clang-format on

} // namespace

QString formName(CaptionPage page)
{
    switch (page) {
    case CaptionPage::Login: return QString::fromLatin1(kLoginForm);
    case CaptionPage::Password: return QString::fromLatin1(kPasswordForm);
    default: return QString::fromLatin1(kMainForm);
    }
}

QString pageName(CaptionPage page)
{
    switch (page) {
    case CaptionPage::MainWindow: return QStringLiteral("MainWindow");
    case CaptionPage::ConfigEditor: return QStringLiteral("ConfigEditor");
    case CaptionPage::Counters: return QStringLiteral("Counters");
    case CaptionPage::Monitor: return QStringLiteral("Monitor");
    case CaptionPage::Setup: return QStringLiteral("Setup");
    case CaptionPage::Adjust: return QStringLiteral("Adjust");
    case CaptionPage::Login: return QStringLiteral("Login");
    case CaptionPage::Password: return QStringLiteral("Password");
    }
    return {};
}

QString CaptionRow::form() const
{
    return formName(page);
}

QString CaptionRow::describe() const
{
    QString s = controlName();
    switch (property) {
    case CaptionProperty::Caption: break;
    case CaptionProperty::TabCaption: s += QStringLiteral(" tab %1").arg(index); break;
    case CaptionProperty::ToolTip: s += QStringLiteral(" tooltip"); break;
    case CaptionProperty::WindowTitle: s += QStringLiteral(" title"); break;
    case CaptionProperty::ListEntry: s += QStringLiteral(" entry %1").arg(index); break;
    }
    return s;
}

std::span<const CaptionRow> captionRows()
{
    return kRows;
}

const CaptionRow *findCaption(QAnyStringView form, QAnyStringView control, CaptionProperty property, int index)
{
    for (const CaptionRow &row : kRows) {
        if (row.property == property && row.index == index
            && QAnyStringView::equal(control, QLatin1String(row.control))
            && QAnyStringView::equal(form, row.form()))
            return &row;
    }
    return nullptr;
}

QString caption(QAnyStringView form, QAnyStringView control, Language lang, CaptionProperty property, int index)
{
    if (const CaptionRow *row = findCaption(form, control, property, index))
        return row->text(lang);
    qWarning() << "no caption for" << form.toString() << control.toString() << int(property) << index;
    return {};
}

QString caption(QAnyStringView control, Language lang)
{
    return caption(u"FrmMain740C", control, lang);
}

QString tabCaption(QAnyStringView tabControl, int tab, Language lang)
{
    return caption(u"FrmMain740C", tabControl, lang, CaptionProperty::TabCaption, tab);
}

QString toolTip(QAnyStringView control, Language lang)
{
    return caption(u"FrmMain740C", control, lang, CaptionProperty::ToolTip);
}

} // namespace krv
