<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>krv740</name>
    <message>
        <source>English</source>
        <comment>the language&apos;s own name</comment>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>   Misc   </source>
        <translation>  杂项  </translation>
    </message>
    <message>
        <source>  Timers  </source>
        <translation>  定时器  </translation>
    </message>
    <message>
        <source>  link: %1</source>
        <translation>  通讯：%1</translation>
    </message>
    <message>
        <source>  s</source>
        <translation>  秒</translation>
    </message>
    <message>
        <source> &amp;Config Manager </source>
        <translation>配置管理(&amp;C)</translation>
    </message>
    <message>
        <source> &amp;Edit Config </source>
        <translation>编辑配置(&amp;E)</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source> (identification)</source>
        <translation>（识别）</translation>
    </message>
    <message>
        <source> - unsaved changes</source>
        <translation> - 有未保存的修改</translation>
    </message>
    <message>
        <source> Mimic display </source>
        <translation> 模拟显示屏 </translation>
    </message>
    <message>
        <source> Module </source>
        <translation>  模块  </translation>
    </message>
    <message>
        <source> Re&amp;mote supervision </source>
        <translation>远程监控(&amp;M)</translation>
    </message>
    <message>
        <source> Reserve</source>
        <translation> 保留</translation>
    </message>
    <message>
        <source> Reserved</source>
        <translation> 保留</translation>
    </message>
    <message>
        <source> State display</source>
        <translation> 状态显示 </translation>
    </message>
    <message>
        <source> Threshold  </source>
        <translation>  阈值  </translation>
    </message>
    <message>
        <source> at coil %1</source>
        <translation>，线圈 %1</translation>
    </message>
    <message>
        <source> at register %1</source>
        <translation>，寄存器 %1</translation>
    </message>
    <message>
        <source> link lost</source>
        <translation> 通讯中断</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>%1 (edited since: %2 parameters differ from the controller)</source>
        <translation>%1（已修改：%2 个参数与控制器不同）</translation>
    </message>
    <message>
        <source>%1 (edited since: %2 parameters differ from the file)</source>
        <translation>%1（已修改：%2 个参数与该文件不同）</translation>
    </message>
    <message>
        <source>%1 (station %2 on %3) differs from %4:</source>
        <translation>%1（%3 上的站 %2）与 %4 不同：</translation>
    </message>
    <message>
        <source>%1 already holds these values; saved unchanged to %2</source>
        <translation>%1 已是这些值；原样保存到 %2</translation>
    </message>
    <message>
        <source>%1 cannot be opened for recording%2</source>
        <translation>无法打开 %1 进行记录%2</translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>%1 无法打开。</translation>
    </message>
    <message>
        <source>%1 changed registers written.</source>
        <translation>已写入 %1 个改变的寄存器。</translation>
    </message>
    <message>
        <source>%1 controllers found.</source>
        <translation>找到 %1 个控制器。</translation>
    </message>
    <message>
        <source>%1 controllers, %2 online</source>
        <translation>%1 个控制器，%2 个在线</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>%1 events</source>
        <translation>%1 条记录</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 帧</translation>
    </message>
    <message>
        <source>%1 is larger than %2 KB: it is not a file of this program.</source>
        <translation>%1 大于 %2 KB，不是本程序的文件。</translation>
    </message>
    <message>
        <source>%1 is no longer there: choose a port.</source>
        <translation>%1 已不存在，请重新选择通讯口。</translation>
    </message>
    <message>
        <source>%1 is not a configuration file</source>
        <translation>%1 不是配置文件</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a folder, device or pipe); it was left alone.</source>
        <translation>%1 不是普通文件（文件夹、设备或管道），未作处理。</translation>
    </message>
    <message>
        <source>%1 of %2 controllers compared, %3 failed (%4 s)</source>
        <translation>%2 个控制器中 %1 个已比较，%3 个失败（%4 秒）</translation>
    </message>
    <message>
        <source>%1 of %2 controllers saved, %3 failed (%4 s)</source>
        <translation>%2 个控制器中 %1 个已保存，%3 个失败（%4 秒）</translation>
    </message>
    <message>
        <source>%1 of %2 parameters differ</source>
        <translation>%2 个参数中 %1 个不同</translation>
    </message>
    <message>
        <source>%1 of %2 parameters differ.</source>
        <translation>%2 个参数中有 %1 个不同。</translation>
    </message>
    <message>
        <source>%1 of %2 stations answered (%3 ms, %4 ms time-out)</source>
        <translation>%2 个站中 %1 个应答（%3 毫秒，超时 %4 毫秒）</translation>
    </message>
    <message>
        <source>%1 parameters will change on the controller.</source>
        <translation>控制器上将有 %1 个参数改变。</translation>
    </message>
    <message>
        <source>%1 polls without readings (gaps in the lines)</source>
        <translation>%1 次轮询无读数（曲线中断处）</translation>
    </message>
    <message>
        <source>%1 registers changed, saved to %2</source>
        <translation>已改变 %1 个寄存器，保存到 %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 samples from %2 to %3</source>
        <translation>%2 至 %3 共 %1 个样本</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number</source>
        <translation>%1：“%2”不是数字</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not one of its values: %3</source>
        <translation>%1：“%2”不是它的取值之一：%3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; names more than one value; use a key: %3</source>
        <translation>%1：“%2”对应多个取值；请用键：%3</translation>
    </message>
    <message>
        <source>%1: %2 is not an allowed value; the nearest are %3 and %4</source>
        <translation>%1：%2 不是允许的值；最接近的是 %3 和 %4</translation>
    </message>
    <message>
        <source>%1: %2 is outside the range %3 … %4</source>
        <translation>%1：%2 超出范围 %3 … %4</translation>
    </message>
    <message>
        <source>%1: asking station %2…</source>
        <translation>%1：正在询问站号 %2…</translation>
    </message>
    <message>
        <source>%1: generator frequency or magnetic pickup must stay on</source>
        <translation>%1：发电机频率与磁电传感器至少要选中一个</translation>
    </message>
    <message>
        <source>%1: given more than once</source>
        <translation>%1：给出了不止一次</translation>
    </message>
    <message>
        <source>%1: is not part of the configuration (it has no register)</source>
        <translation>%1：不属于配置（没有寄存器）</translation>
    </message>
    <message>
        <source>%1: is not written to an Auto Start Module</source>
        <translation>%1：不写入自动启动模块</translation>
    </message>
    <message>
        <source>%1: no parameter has this key; nearest: %2</source>
        <translation>%1：没有这个键的参数；最接近的：%2</translation>
    </message>
    <message>
        <source>%1: station %2 answered (software version %3).</source>
        <translation>%1：站号 %2 已应答（软件版本 %3）。</translation>
    </message>
    <message>
        <source>%1: station %2 does not answer.</source>
        <translation>%1：站号 %2 无应答。</translation>
    </message>
    <message>
        <source>%1: takes a number without a unit, not %2</source>
        <translation>%1：只取数字，不带单位（不是 %2）</translation>
    </message>
    <message>
        <source>%1: takes on or off, not &quot;%2&quot;</source>
        <translation>%1：取值为 on 或 off，不是“%2”</translation>
    </message>
    <message>
        <source>%1: the controller (software version %2) does not have this parameter; it exists from version %3 on</source>
        <translation>%1：控制器（软件版本 %2）没有这个参数；版本 %3 起才有</translation>
    </message>
    <message>
        <source>%1: the module type is written only at access level 4 or 5 (--level 4)</source>
        <translation>%1：只有权限等级 4 或 5 才写入模块类型（--level 4）</translation>
    </message>
    <message>
        <source>%1: the unit is %2, not %3</source>
        <translation>%1：单位是 %2，不是 %3</translation>
    </message>
    <message>
        <source>%1: the value %2 is not accepted</source>
        <translation>%1：不接受值 %2</translation>
    </message>
    <message>
        <source>%1: write KEY=VALUE</source>
        <translation>%1：应写作 键=值</translation>
    </message>
    <message>
        <source>&amp;Adjust</source>
        <translation>校准(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;EXIT</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Load from disk</source>
        <translation>载入配置(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Read from controller</source>
        <translation>读取配置(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save to disk</source>
        <translation>保存配置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Write to controller</source>
        <translation>写入配置(&amp;W)</translation>
    </message>
    <message>
        <source>(hours:minutes)</source>
        <translation>（小时：分钟）</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>* differs from the factory default</source>
        <translation>* 与出厂默认值不同</translation>
    </message>
    <message>
        <source>, station %1, function %2</source>
        <translation>，站号 %1，功能码 %2</translation>
    </message>
    <message>
        <source>.</source>
        <translation>机组自检设置</translation>
    </message>
    <message>
        <source>00 Not used</source>
        <translation>00 未使用</translation>
    </message>
    <message>
        <source>01 High Temperature input</source>
        <translation>01 温度高报警输入</translation>
    </message>
    <message>
        <source>01 High temp input</source>
        <translation>01 温度高报警输入</translation>
    </message>
    <message>
        <source>02 Low oil pressure warning input</source>
        <translation>02 油压低报警输入</translation>
    </message>
    <message>
        <source>02 Low pressure input</source>
        <translation>02 油压低报警输入</translation>
    </message>
    <message>
        <source>03 Auxiliary warning</source>
        <translation>03 外部警告输入</translation>
    </message>
    <message>
        <source>03 Warn input</source>
        <translation>03 外部警告输入</translation>
    </message>
    <message>
        <source>04 Emergency stop input</source>
        <translation>04 紧急停机报警输入</translation>
    </message>
    <message>
        <source>05 Close Generator</source>
        <translation>05 发电合闸</translation>
    </message>
    <message>
        <source>05 Close gens</source>
        <translation>05 发电合闸</translation>
    </message>
    <message>
        <source>05 High Temperature stop input</source>
        <translation>05 温度过高时散热停机</translation>
    </message>
    <message>
        <source>05 WTH STOP by cool</source>
        <translation>05 温度过高时散热停机</translation>
    </message>
    <message>
        <source>06 Generator closed input</source>
        <translation>06 发电合闸状态输入</translation>
    </message>
    <message>
        <source>06 Gens closed input</source>
        <translation>06 发电合闸状态输入</translation>
    </message>
    <message>
        <source>06 Mains closed</source>
        <translation>06 市电合闸</translation>
    </message>
    <message>
        <source>06 Reserve</source>
        <translation>06 保留</translation>
    </message>
    <message>
        <source>07 Mains closed input</source>
        <translation>07 市电合闸状态输入</translation>
    </message>
    <message>
        <source>07 Reserve</source>
        <translation>07 保留</translation>
    </message>
    <message>
        <source>08 Inhibit WTH STOP</source>
        <translation>08 温度高停机禁止</translation>
    </message>
    <message>
        <source>08 Inhibit high temperature stop</source>
        <translation>08 温度高停机禁止</translation>
    </message>
    <message>
        <source>08 Raise speed</source>
        <translation>08 升速控制</translation>
    </message>
    <message>
        <source>08 Raise speed enegised</source>
        <translation>08 升速控制</translation>
    </message>
    <message>
        <source>09 Drop speed</source>
        <translation>9 降速控制</translation>
    </message>
    <message>
        <source>09 Drop speed enegised</source>
        <translation>09 降速控制</translation>
    </message>
    <message>
        <source>09 Inhibit OPL STOP</source>
        <translation>09 油压低停机禁止</translation>
    </message>
    <message>
        <source>09 Inhibit low oil pressure stop</source>
        <translation>09 油压低停机禁止</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 分钟</translation>
    </message>
    <message>
        <source>10 Remote start</source>
        <translation>10 远端开机输入</translation>
    </message>
    <message>
        <source>11 Fuel level warn</source>
        <translation>11 燃油位低警告输入</translation>
    </message>
    <message>
        <source>12 Coolant level warn</source>
        <translation>12 冷却液位低警告输入</translation>
    </message>
    <message>
        <source>13 Fuel level shutdown</source>
        <translation>13 燃油位低停机输入</translation>
    </message>
    <message>
        <source>14 Coolant level shutdown</source>
        <translation>14 冷却液位低停机输入</translation>
    </message>
    <message>
        <source>15 Inhibit start auto</source>
        <translation>15 自动开机禁止</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 分钟</translation>
    </message>
    <message>
        <source>16 Reserved</source>
        <translation>16 保留</translation>
    </message>
    <message>
        <source>17 Reserved</source>
        <translation>17 保留</translation>
    </message>
    <message>
        <source>18 Panel Lock</source>
        <translation>18 面板按键禁止</translation>
    </message>
    <message>
        <source>19 Man/Auto Switch</source>
        <translation>19 手自动模式转换</translation>
    </message>
    <message>
        <source>2 phase,3 wire</source>
        <translation>2相3线</translation>
    </message>
    <message>
        <source>20 Access Control</source>
        <translation>20 门禁</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 小时</translation>
    </message>
    <message>
        <source>3 phase,3 wire</source>
        <translation>3相3线</translation>
    </message>
    <message>
        <source>3 phase,4 wire</source>
        <translation>3相4线</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 分钟</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6 小时</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>; %1 answered wrongly</source>
        <translation>；%1 个应答有误</translation>
    </message>
    <message>
        <source>A master password entry in %1 is damaged; that master password cannot log in until the entry is repaired or removed.</source>
        <translation>%1 中的超级口令记录已损坏；修复或删除该记录之前，该超级口令无法登录。</translation>
    </message>
    <message>
        <source>A network port is written tcp://HOST:PORT, for example tcp://192.168.1.20:4001.</source>
        <translation>网络端口的写法为 tcp://主机:端口，例如 tcp://192.168.1.20:4001。</translation>
    </message>
    <message>
        <source>AC System</source>
        <translation>   交流制式</translation>
    </message>
    <message>
        <source>ACCESS_CONTROL</source>
        <translation>门禁</translation>
    </message>
    <message>
        <source>AMF Module</source>
        <translation>带检测市电模块</translation>
    </message>
    <message>
        <source>AMF Module</source>
        <comment>shelltexts</comment>
        <translation>市电检测自起动模块</translation>
    </message>
    <message>
        <source>Access level</source>
        <translation>操作级别</translation>
    </message>
    <message>
        <source>Access level</source>
        <comment>livedatatexts</comment>
        <translation>权限等级</translation>
    </message>
    <message>
        <source>Active Power</source>
        <translation>有功功率</translation>
    </message>
    <message>
        <source>Active power</source>
        <translation>有功功率</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>公共报警</translation>
    </message>
    <message>
        <source>Alarm off</source>
        <translation>报警消除</translation>
    </message>
    <message>
        <source>Alarm on</source>
        <translation>报警出现</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation>全部类型</translation>
    </message>
    <message>
        <source>Analogue inputs</source>
        <translation>  模拟量输入</translation>
    </message>
    <message>
        <source>Apparent Power </source>
        <translation>视在功率</translation>
    </message>
    <message>
        <source>Apparent power</source>
        <translation>视在功率</translation>
    </message>
    <message>
        <source>Asking station %1…</source>
        <translation>正在询问站号 %1...</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>captions</comment>
        <translation>自动模式</translation>
    </message>
    <message>
        <source>Auto Start Module</source>
        <translation>自起动模块</translation>
    </message>
    <message>
        <source>Auto mode</source>
        <translation>自动模式</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>备份：%1</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Backups...</source>
        <translation>备份...</translation>
    </message>
    <message>
        <source>Bats Max Time Of Charge</source>
        <translation>电池最大充电时间</translation>
    </message>
    <message>
        <source>Bats Normal Stop</source>
        <translation>电池正常关机</translation>
    </message>
    <message>
        <source>Bats Normal Stop Delay</source>
        <translation>电池正常停机延时</translation>
    </message>
    <message>
        <source>Bats Normal Volt Stop</source>
        <translation>电池正常停机阈值</translation>
    </message>
    <message>
        <source>Bats UV Start</source>
        <translation>电池欠压开机</translation>
    </message>
    <message>
        <source>Bats UV Start Delay</source>
        <translation>电池欠压开机延时</translation>
    </message>
    <message>
        <source>Bats Under Volt Start</source>
        <translation>电池欠压开机阈值</translation>
    </message>
    <message>
        <source>Bats Under Volt Start Enable</source>
        <translation>电池欠压开机使能</translation>
    </message>
    <message>
        <source>Bats Volt</source>
        <translation>蓄电池组电压</translation>
    </message>
    <message>
        <source>Battery Over Voltage</source>
        <translation>电池过压阈值</translation>
    </message>
    <message>
        <source>Battery Under Voltage</source>
        <translation>电池欠压阈值</translation>
    </message>
    <message>
        <source>Battery V</source>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Battery Volt</source>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Battery Volt</source>
        <comment>captions</comment>
        <translation>蓄电池组电压</translation>
    </message>
    <message>
        <source>Battery bank voltage</source>
        <translation>电池组电压</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Baud rate :</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Blind power</source>
        <translation>无功功率</translation>
    </message>
    <message>
        <source>Breaker Close Pulse</source>
        <translation>合闸时间</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>代理服务器</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>COM port :</source>
        <translation>COM 端口</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>CT primary (L1,L2,L3)</source>
        <translation>电流互感器变比</translation>
    </message>
    <message>
        <source>CURTIS</source>
        <translation>CURTIS</translation>
    </message>
    <message>
        <source>Calibration coefficients</source>
        <translation>校准系数</translation>
    </message>
    <message>
        <source>Calibration set</source>
        <translation>校准设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancer</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cannot record: %1</source>
        <translation>无法记录: %1</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Changed, was: %1</source>
        <translation>已修改，原值：%1</translation>
    </message>
    <message>
        <source>Charge Volt</source>
        <translation>充电机</translation>
    </message>
    <message>
        <source>Charge alternator (D+)</source>
        <translation>充电机电压 (D+)</translation>
    </message>
    <message>
        <source>Charge alternator failure</source>
        <translation>充电失败电压阈值</translation>
    </message>
    <message>
        <source>Check after writing</source>
        <translation>写入校验</translation>
    </message>
    <message>
        <source>Check the controller after writing</source>
        <translation>写入后校验控制器</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Choose a port first.</source>
        <translation>请先选择通讯口。</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Click a controller to select its station address.</source>
        <translation>单击控制器以选择其站号。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close to activate</source>
        <translation>闭合有效</translation>
    </message>
    <message>
        <source>Com State:</source>
        <translation>通讯状态：</translation>
    </message>
    <message>
        <source>Communication failure!</source>
        <translation>通讯失败！</translation>
    </message>
    <message>
        <source>Communication failure!</source>
        <comment>transfertexts</comment>
        <translation>    通讯失败！             <byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Communications settings</source>
        <translation>通信设置</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Compare the editor with:</source>
        <translation>将编辑器中的配置与下列比较：</translation>
    </message>
    <message>
        <source>Compare...</source>
        <translation>比较...</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Conf.Sensor</source>
        <translation>编程传感器</translation>
    </message>
    <message>
        <source>Config Sensor</source>
        <translation>可编程传感器</translation>
    </message>
    <message>
        <source>Config Sensor</source>
        <comment>captions</comment>
        <translation>可编程传感器阈值</translation>
    </message>
    <message>
        <source>Config Sensor1(or Digital inpute 4)</source>
        <translation>可编程传感器(与开关量输入口4共用一个输入口)</translation>
    </message>
    <message>
        <source>Configurable sensor</source>
        <translation>可编程传感器</translation>
    </message>
    <message>
        <source>Configuration loaded</source>
        <translation>打开配置文件</translation>
    </message>
    <message>
        <source>Configuration read</source>
        <translation>读取配置</translation>
    </message>
    <message>
        <source>Configuration report</source>
        <translation>配置报告</translation>
    </message>
    <message>
        <source>Configuration saved</source>
        <translation>保存配置文件</translation>
    </message>
    <message>
        <source>Configuration write</source>
        <translation>写入配置</translation>
    </message>
    <message>
        <source>Congfig Sensor</source>
        <translation>可编程传感器阈值</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>已连接 %1</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>正在连接…</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>Coolant level</source>
        <translation>冷却液位</translation>
    </message>
    <message>
        <source>Coolant level low</source>
        <translation>冷却液位低停机报警</translation>
    </message>
    <message>
        <source>Coolant level low</source>
        <comment>statusdisplay</comment>
        <translation>冷却液位低警告报警</translation>
    </message>
    <message>
        <source>Coolant level open shutdown</source>
        <translation>冷却液位开路停机</translation>
    </message>
    <message>
        <source>Coolant level open warn</source>
        <translation>冷却液位开路警告</translation>
    </message>
    <message>
        <source>Cooling Delay</source>
        <translation>高温散热时间</translation>
    </message>
    <message>
        <source>Cooling blower off</source>
        <translation>冷却风机关阈值</translation>
    </message>
    <message>
        <source>Cooling blower on</source>
        <translation>冷却风机开阈值</translation>
    </message>
    <message>
        <source>Cooling time</source>
        <translation>停机散热延时</translation>
    </message>
    <message>
        <source>Counter set</source>
        <translation>计数器设置</translation>
    </message>
    <message>
        <source>Crank disconnect</source>
        <translation>起动成功条件选择</translation>
    </message>
    <message>
        <source>Crank disconnect on generator frequency</source>
        <translation>起动马达分离时发电机频率</translation>
    </message>
    <message>
        <source>Crank disconnect on magnetic pickup</source>
        <translation>起动马达分离时发动机速度</translation>
    </message>
    <message>
        <source>Crank disconnect on oil press.</source>
        <translation>起动马达分离时油压</translation>
    </message>
    <message>
        <source>Crank rest</source>
        <translation>起动间隔延时</translation>
    </message>
    <message>
        <source>Crank rest time</source>
        <translation>起动间隔时间</translation>
    </message>
    <message>
        <source>Cranking    </source>
        <translation>正在起动    </translation>
    </message>
    <message>
        <source>Cranking Delay</source>
        <translation>起动时间</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>当前的模块地址</translation>
    </message>
    <message>
        <source>Current module reading</source>
        <translation>当前模块</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>光标</translation>
    </message>
    <message>
        <source>Curve Type</source>
        <translation>可编程传感器输入</translation>
    </message>
    <message>
        <source>D+ Volt</source>
        <translation>充电机电压</translation>
    </message>
    <message>
        <source>DATCON</source>
        <translation>DATCON(10Bar电阻型)</translation>
    </message>
    <message>
        <source>DATCON</source>
        <comment>vocabulary</comment>
        <translation>DATCON</translation>
    </message>
    <message>
        <source>Data Bit :</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>设置默认</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>captions</comment>
        <translation>默认</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>captions 2</comment>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Default: %1</source>
        <translation>默认值：%1</translation>
    </message>
    <message>
        <source>Default: entry %1</source>
        <translation>默认值：第 %1 项</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Delay</source>
        <comment>captions</comment>
        <translation>机组自检延时</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Digital Input3 Set</source>
        <translation>开关量输入3配置</translation>
    </message>
    <message>
        <source>Digital Input4 Set</source>
        <translation>开关量输入4配置</translation>
    </message>
    <message>
        <source>Digital Inputs</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Digital Outputs</source>
        <translation>继电器输出</translation>
    </message>
    <message>
        <source>Digital input 1</source>
        <translation>开关量输入1</translation>
    </message>
    <message>
        <source>Digital input 2</source>
        <translation>开关量输入2</translation>
    </message>
    <message>
        <source>Digital input 3</source>
        <translation>开关量输入3</translation>
    </message>
    <message>
        <source>Digital input 4</source>
        <translation>开关量输入4</translation>
    </message>
    <message>
        <source>Digital input 5</source>
        <translation>开关量输入5</translation>
    </message>
    <message>
        <source>Digital inputs</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Digital inputs</source>
        <comment>captions</comment>
        <translation>  开关量输入</translation>
    </message>
    <message>
        <source>Digital output 1</source>
        <translation>开关量输出1</translation>
    </message>
    <message>
        <source>Digital output 2</source>
        <translation>开关量输出2</translation>
    </message>
    <message>
        <source>Digital output 3</source>
        <translation>开关量输出3</translation>
    </message>
    <message>
        <source>Digital output 4</source>
        <translation>开关量输出4</translation>
    </message>
    <message>
        <source>Digital output 5</source>
        <translation>开关量输出5</translation>
    </message>
    <message>
        <source>Digital outputs</source>
        <translation>  开关量输出</translation>
    </message>
    <message>
        <source>Dir</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Do you make sure to exit?</source>
        <translation>你确信退出吗？</translation>
    </message>
    <message>
        <source>Don&apos;t ask again this session</source>
        <translation>本次运行期间不再询问</translation>
    </message>
    <message>
        <source>E&amp;xit program</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>ETS hold time</source>
        <translation>得电停机延时</translation>
    </message>
    <message>
        <source>ETS solenoid hold time</source>
        <translation>得电停机输出延时</translation>
    </message>
    <message>
        <source>Edge node</source>
        <translation>边缘节点</translation>
    </message>
    <message>
        <source>Edit Custom Fuel Level sender</source>
        <translation>燃油位传感器编辑</translation>
    </message>
    <message>
        <source>Edit Custom Oil Pressure Sender</source>
        <translation>油压传感器编辑</translation>
    </message>
    <message>
        <source>Edit Custom Temperature sender</source>
        <translation>温度传感器编辑</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>编辑器</translation>
    </message>
    <message>
        <source>Emerg.Stop input</source>
        <translation>紧急停机输入</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>紧急停机</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>发动机</translation>
    </message>
    <message>
        <source>Engine  Run</source>
        <translation>  发电机运行  </translation>
    </message>
    <message>
        <source>Engine Hours Run</source>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Engine Over Speed</source>
        <translation>发动机超速阈值</translation>
    </message>
    <message>
        <source>Engine Under Speed</source>
        <translation>发动机欠速阈值</translation>
    </message>
    <message>
        <source>Engine speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <translation>温度传感器输入</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <comment>readings</comment>
        <translation>水温</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>工程师</translation>
    </message>
    <message>
        <source>Enter new password:</source>
        <translation>输入新密码</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>输入口令：</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Every register was written: %1</source>
        <translation>已写入全部寄存器：%1</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出CSV</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>导出 CSV...</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>导出PNG</translation>
    </message>
    <message>
        <source>FAILED: </source>
        <translation>失败：</translation>
    </message>
    <message>
        <source>Factory default</source>
        <translation>出厂默认</translation>
    </message>
    <message>
        <source>Fail to stop delay</source>
        <translation>停稳延时</translation>
    </message>
    <message>
        <source>Failed to charge</source>
        <translation>充电失败警告</translation>
    </message>
    <message>
        <source>Failed to start</source>
        <translation>起动失败</translation>
    </message>
    <message>
        <source>Failed to stop</source>
        <translation>停机失败警告报警</translation>
    </message>
    <message>
        <source>Failed to stop</source>
        <comment>livedecode</comment>
        <translation>发电机组停机失败</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>载入文件</translation>
    </message>
    <message>
        <source>File transfer progress</source>
        <translation>文件传送进程</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Find a parameter (Ctrl+F)</source>
        <translation>查找参数 (Ctrl+F)</translation>
    </message>
    <message>
        <source>Find controllers</source>
        <translation>查找控制器</translation>
    </message>
    <message>
        <source>Find controllers…</source>
        <translation>查找控制器...</translation>
    </message>
    <message>
        <source>Fleet</source>
        <translation>机组群</translation>
    </message>
    <message>
        <source>Fleet…</source>
        <translation>机组群...</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>Fuel Level Sensor</source>
        <translation>液位传感器</translation>
    </message>
    <message>
        <source>Fuel Level Sensor open</source>
        <translation>燃油位传感器开路警告</translation>
    </message>
    <message>
        <source>Fuel Level sensor open</source>
        <translation>燃油位传感器开路停机</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <comment>captions</comment>
        <translation>液位</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <comment>captions 2</comment>
        <translation>燃油位传感器输入</translation>
    </message>
    <message>
        <source>Fuel level Low</source>
        <translation>油位低警告</translation>
    </message>
    <message>
        <source>Fuel level Sensor(or Digital inpute 3)</source>
        <translation>燃油位传感器(与开关量输入口3共用一个输入口)</translation>
    </message>
    <message>
        <source>Fuel level low</source>
        <translation>燃油位低停机报警</translation>
    </message>
    <message>
        <source>Fuel level sender curve</source>
        <translation>燃油位传感器曲线</translation>
    </message>
    <message>
        <source>Fuel output</source>
        <translation>燃油输出延时</translation>
    </message>
    <message>
        <source>Fuel pump off</source>
        <translation>燃油泵关阈值</translation>
    </message>
    <message>
        <source>Fuel pump on</source>
        <translation>燃油泵开阈值</translation>
    </message>
    <message>
        <source>Fuel relay active</source>
        <translation>燃油继电器输出</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能码</translation>
    </message>
    <message>
        <source>GENS STATE</source>
        <translation>发电状态</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>发电机</translation>
    </message>
    <message>
        <source>Generator Energy</source>
        <translation>发电机累计电能</translation>
    </message>
    <message>
        <source>Generator Over Frequency</source>
        <translation>发电过频阈值</translation>
    </message>
    <message>
        <source>Generator Over Volts</source>
        <translation>发电过压阈值</translation>
    </message>
    <message>
        <source>Generator Run Time</source>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Generator Stand-by</source>
        <translation>发电机待机</translation>
    </message>
    <message>
        <source>Generator Under Frequency</source>
        <translation>发电欠频阈值</translation>
    </message>
    <message>
        <source>Generator Under Volts</source>
        <translation>发电欠压阈值</translation>
    </message>
    <message>
        <source>Generator breaker closed</source>
        <translation>发电合闸</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <translation>发电机电能</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <comment>readings</comment>
        <translation>累计电能</translation>
    </message>
    <message>
        <source>Generator frequency</source>
        <translation>发电频率</translation>
    </message>
    <message>
        <source>Generator full load rating</source>
        <translation>发电机额定负载电流</translation>
    </message>
    <message>
        <source>Generator normal</source>
        <translation>发电正常</translation>
    </message>
    <message>
        <source>Generator voltage L1-L2</source>
        <translation>发电电压 L1-L2</translation>
    </message>
    <message>
        <source>Generator voltage L1-N</source>
        <translation>发电电压 L1-N</translation>
    </message>
    <message>
        <source>Generator voltage L2-L3</source>
        <translation>发电电压 L2-L3</translation>
    </message>
    <message>
        <source>Generator voltage L2-N</source>
        <translation>发电电压 L2-N</translation>
    </message>
    <message>
        <source>Generator voltage L3-L1</source>
        <translation>发电电压 L3-L1</translation>
    </message>
    <message>
        <source>Generator voltage L3-N</source>
        <translation>发电电压 L3-N</translation>
    </message>
    <message>
        <source>Generator voltage, phase 1</source>
        <translation>发电电压 第1相</translation>
    </message>
    <message>
        <source>Generator voltage, phase 2</source>
        <translation>发电电压 第2相</translation>
    </message>
    <message>
        <source>Generator voltage, phase 3</source>
        <translation>发电电压 第3相</translation>
    </message>
    <message>
        <source>Gens Checkself</source>
        <translation>机组自检运行</translation>
    </message>
    <message>
        <source>Gens Hz</source>
        <translation>发电频率</translation>
    </message>
    <message>
        <source>Gens Over Freq. Delay</source>
        <translation>发电过频延时</translation>
    </message>
    <message>
        <source>Gens Over Frequency Warn</source>
        <translation>发电过频警告阈值</translation>
    </message>
    <message>
        <source>Gens Over Volt Delay</source>
        <translation>发电过压延时</translation>
    </message>
    <message>
        <source>Gens Over Volts Warn</source>
        <translation>发电过压警告阈值</translation>
    </message>
    <message>
        <source>Gens OverCur</source>
        <translation>发电过流停机</translation>
    </message>
    <message>
        <source>Gens OverCur</source>
        <comment>statusdisplay</comment>
        <translation>发电过流警告报警</translation>
    </message>
    <message>
        <source>Gens Under Frequency Warn</source>
        <translation>发电欠频警告阈值</translation>
    </message>
    <message>
        <source>Gens Under Volts Warn</source>
        <translation>发电欠压警告阈值</translation>
    </message>
    <message>
        <source>Gens V</source>
        <translation>发电电压</translation>
    </message>
    <message>
        <source>Gens Volt</source>
        <translation>发电电压</translation>
    </message>
    <message>
        <source>Gens loading</source>
        <translation>发电机组供电</translation>
    </message>
    <message>
        <source>Gens normal</source>
        <translation>发电正常</translation>
    </message>
    <message>
        <source>Gens normal runing</source>
        <translation>发电机组正常运行</translation>
    </message>
    <message>
        <source>Gens over current</source>
        <translation>发电过流</translation>
    </message>
    <message>
        <source>Gens over freq</source>
        <translation>发电过频</translation>
    </message>
    <message>
        <source>Gens over freq</source>
        <comment>statusdisplay</comment>
        <translation>过频报警停机</translation>
    </message>
    <message>
        <source>Gens over volt</source>
        <translation>过压报警停机</translation>
    </message>
    <message>
        <source>Gens over volt</source>
        <comment>statusdisplay</comment>
        <translation>发电过压</translation>
    </message>
    <message>
        <source>Gens transient Delay</source>
        <translation>发电异常延时</translation>
    </message>
    <message>
        <source>Gens under freq</source>
        <translation>欠频报警停机</translation>
    </message>
    <message>
        <source>Gens under freq</source>
        <comment>statusdisplay</comment>
        <translation>发电欠频</translation>
    </message>
    <message>
        <source>Gens under volt</source>
        <translation>欠压报警停机</translation>
    </message>
    <message>
        <source>Gens under volt</source>
        <comment>statusdisplay</comment>
        <translation>发电欠压</translation>
    </message>
    <message>
        <source>Gens waiting load</source>
        <translation>发电机组等待带载</translation>
    </message>
    <message>
        <source>Give the broker (mqtt://HOST:PORT) and the group.</source>
        <translation>请输入代理服务器 (mqtt://HOST:PORT) 和组。</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>HINT</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Have already completed</source>
        <translation>已经完成</translation>
    </message>
    <message>
        <source>High Temperature</source>
        <translation>温度过高阈值</translation>
    </message>
    <message>
        <source>High Temperature Warn</source>
        <translation>水温高警告阈值</translation>
    </message>
    <message>
        <source>High Temperature2</source>
        <translation>温度2阈值</translation>
    </message>
    <message>
        <source>High temp</source>
        <translation>水温高警告报警</translation>
    </message>
    <message>
        <source>High temp 2 shutdown</source>
        <translation>高温2停机</translation>
    </message>
    <message>
        <source>High temp 2 warn</source>
        <translation>高温2警告</translation>
    </message>
    <message>
        <source>High temp alarm</source>
        <translation>水温高报警停机</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Hour:Min</source>
        <translation>小时：分钟</translation>
    </message>
    <message>
        <source>Hour:Mins</source>
        <translation>小时:分钟</translation>
    </message>
    <message>
        <source>Hours run</source>
        <translation>运行时间</translation>
    </message>
    <message>
        <source>Hours run</source>
        <comment>captions</comment>
        <translation>设置发电机运行时间</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Ia</source>
        <translation>Ia</translation>
    </message>
    <message>
        <source>Ib</source>
        <translation>Ib</translation>
    </message>
    <message>
        <source>Ic</source>
        <translation>Ic</translation>
    </message>
    <message>
        <source>Indication</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Inhibit STOP</source>
        <translation>禁止停机</translation>
    </message>
    <message>
        <source>Input Type</source>
        <translation>输入类型</translation>
    </message>
    <message>
        <source>Input shutdown</source>
        <translation>输入口停机报警</translation>
    </message>
    <message>
        <source>Input warn</source>
        <translation>输入口警告报警</translation>
    </message>
    <message>
        <source>Inputs/Outputs  </source>
        <translation>  输入/输出&#x3000;</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>键</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>最后消息</translation>
    </message>
    <message>
        <source>Last write</source>
        <translation>上次写入</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Link lost</source>
        <translation>通讯中断</translation>
    </message>
    <message>
        <source>Link restored</source>
        <translation>通讯恢复</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>载入</translation>
    </message>
    <message>
        <source>Load</source>
        <comment>readings</comment>
        <translation>负载</translation>
    </message>
    <message>
        <source>Load Current</source>
        <translation>负载电流</translation>
    </message>
    <message>
        <source>Load current</source>
        <translation>发电机电流</translation>
    </message>
    <message>
        <source>Load current I1</source>
        <translation>负载电流 I1</translation>
    </message>
    <message>
        <source>Load current I2</source>
        <translation>负载电流 I2</translation>
    </message>
    <message>
        <source>Load current I3</source>
        <translation>负载电流 I3</translation>
    </message>
    <message>
        <source>Load current, phase 1</source>
        <translation>负载电流 第1相</translation>
    </message>
    <message>
        <source>Load current, phase 2</source>
        <translation>负载电流 第2相</translation>
    </message>
    <message>
        <source>Load current, phase 3</source>
        <translation>负载电流 第3相</translation>
    </message>
    <message>
        <source>Load in the mistake doCument!      </source>
        <translation>载入错误的文件！        </translation>
    </message>
    <message>
        <source>Load/Stopping Timers</source>
        <translation>  带载/停机定时器</translation>
    </message>
    <message>
        <source>Lost speed</source>
        <translation>转速丢失警告报警</translation>
    </message>
    <message>
        <source>Lost speed</source>
        <comment>statusdisplay</comment>
        <translation>速度信号丢失停机</translation>
    </message>
    <message>
        <source>Low Coolant level</source>
        <translation>冷却液位阈值</translation>
    </message>
    <message>
        <source>Low Fuel level</source>
        <translation>燃油位过低阈值</translation>
    </message>
    <message>
        <source>Low Fuel level Warn</source>
        <translation>燃油位低警告阈值</translation>
    </message>
    <message>
        <source>Low Oil pressure</source>
        <translation>油压过低阈值</translation>
    </message>
    <message>
        <source>Low Oil pressure Warn</source>
        <translation>油压低警告阈值</translation>
    </message>
    <message>
        <source>Low coolant level shutdown</source>
        <translation>低冷却液位停机</translation>
    </message>
    <message>
        <source>Low coolant level warn</source>
        <translation>低冷却液位警告</translation>
    </message>
    <message>
        <source>Low pressure</source>
        <translation>油压低警告报警</translation>
    </message>
    <message>
        <source>Low pressure 2 shutdown</source>
        <translation>低压力2停机</translation>
    </message>
    <message>
        <source>Low pressure 2 warn</source>
        <translation>低压力2警告</translation>
    </message>
    <message>
        <source>Low pressure alarm</source>
        <translation>油压低报警停机</translation>
    </message>
    <message>
        <source>Low pressure2</source>
        <translation>压力2阈值</translation>
    </message>
    <message>
        <source>MAINS STATE</source>
        <translation>市电状态</translation>
    </message>
    <message>
        <source>MKL</source>
        <translation>MKL</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>MKZ</source>
        <translation>MKZ</translation>
    </message>
    <message>
        <source>Magnetic pickup</source>
        <translation>   磁电传感器</translation>
    </message>
    <message>
        <source>Magnetic pickup</source>
        <comment>captions</comment>
        <translation>磁电传感器</translation>
    </message>
    <message>
        <source>Mains</source>
        <translation>市电</translation>
    </message>
    <message>
        <source>Mains Abnormal Delay</source>
        <translation>市电异常延时</translation>
    </message>
    <message>
        <source>Mains Normal Delay</source>
        <translation>市电正常延时</translation>
    </message>
    <message>
        <source>Mains Over Volts</source>
        <translation>市电过压阈值</translation>
    </message>
    <message>
        <source>Mains Under Volts</source>
        <translation>市电欠压阈值</translation>
    </message>
    <message>
        <source>Mains Volt</source>
        <translation>市电电压</translation>
    </message>
    <message>
        <source>Mains abnormal</source>
        <translation>异常延时</translation>
    </message>
    <message>
        <source>Mains abnormal</source>
        <comment>statusdisplay</comment>
        <translation>市电故障</translation>
    </message>
    <message>
        <source>Mains breaker closed</source>
        <translation>市电合闸</translation>
    </message>
    <message>
        <source>Mains frequency</source>
        <translation>市电频率</translation>
    </message>
    <message>
        <source>Mains loading</source>
        <translation>市电供电</translation>
    </message>
    <message>
        <source>Mains miss phasic</source>
        <translation>市电缺相</translation>
    </message>
    <message>
        <source>Mains normal</source>
        <translation>市电正常</translation>
    </message>
    <message>
        <source>Mains normal</source>
        <comment>livedecode</comment>
        <translation>正常延时</translation>
    </message>
    <message>
        <source>Mains over volt</source>
        <translation>市电过压</translation>
    </message>
    <message>
        <source>Mains under volt</source>
        <translation>市电欠压</translation>
    </message>
    <message>
        <source>Mains voltage L1-L2</source>
        <translation>市电电压 L1-L2</translation>
    </message>
    <message>
        <source>Mains voltage L1-N</source>
        <translation>市电电压 L1-N</translation>
    </message>
    <message>
        <source>Mains voltage L2-L3</source>
        <translation>市电电压 L2-L3</translation>
    </message>
    <message>
        <source>Mains voltage L2-N</source>
        <translation>市电电压 L2-N</translation>
    </message>
    <message>
        <source>Mains voltage L3-L1</source>
        <translation>市电电压 L3-L1</translation>
    </message>
    <message>
        <source>Mains voltage L3-N</source>
        <translation>市电电压 L3-N</translation>
    </message>
    <message>
        <source>Mains voltage, phase 1</source>
        <translation>市电电压 第1相</translation>
    </message>
    <message>
        <source>Mains voltage, phase 2</source>
        <translation>市电电压 第2相</translation>
    </message>
    <message>
        <source>Mains voltage, phase 3</source>
        <translation>市电电压 第3相</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>  维护及其它  </translation>
    </message>
    <message>
        <source>Maintenance Enable</source>
        <translation>维护使能</translation>
    </message>
    <message>
        <source>Maintenance action</source>
        <translation>维护动作</translation>
    </message>
    <message>
        <source>Maintenance time alarm</source>
        <translation>维护时间到报警停机</translation>
    </message>
    <message>
        <source>Maintenance time warn</source>
        <translation>维护时间到警告</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>captions</comment>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Mins</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>Module Address</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>Module State (if present)</source>
        <translation>模块状态</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>模块类型</translation>
    </message>
    <message>
        <source>Module address</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>Module current config</source>
        <translation>模块当前配置</translation>
    </message>
    <message>
        <source>Module information</source>
        <translation>模块信息</translation>
    </message>
    <message>
        <source>Module language</source>
        <translation> 模块语言</translation>
    </message>
    <message>
        <source>Module power on </source>
        <translation>上电模式选择</translation>
    </message>
    <message>
        <source>Module runing state</source>
        <translation>模块运行状态</translation>
    </message>
    <message>
        <source>Module type</source>
        <translation>模块类型</translation>
    </message>
    <message>
        <source>Module type not match!</source>
        <translation>模块类型不匹配！写入配置被终止！</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>正  常</translation>
    </message>
    <message>
        <source>Network port :</source>
        <translation>网络端口</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>New passwords error, Please try again!</source>
        <translation>新密码输入不一致, 请重新输入</translation>
    </message>
    <message>
        <source>Next Maintenance time</source>
        <translation>维护时间</translation>
    </message>
    <message>
        <source>No backups yet: one is made before every write.</source>
        <translation>还没有备份：每次写入前都会自动备份。</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>未连接：%1</translation>
    </message>
    <message>
        <source>No gens freq</source>
        <translation>频率信号丢失</translation>
    </message>
    <message>
        <source>No samples yet</source>
        <translation>暂无数据</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>不使用</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>没有写入任何参数。</translation>
    </message>
    <message>
        <source>Number of start attempts</source>
        <translation>   起动次数</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Oil Pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Oil Pressure Sensor</source>
        <translation>压力传感器</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <comment>captions</comment>
        <translation>油压传感器输入</translation>
    </message>
    <message>
        <source>Oil pressure sender curve</source>
        <translation>油压传感器曲线</translation>
    </message>
    <message>
        <source>Oil pressure2</source>
        <translation>压力2</translation>
    </message>
    <message>
        <source>Oil sensor open</source>
        <translation>油压传感器开路警告</translation>
    </message>
    <message>
        <source>Oil sensor open</source>
        <comment>statusdisplay</comment>
        <translation>油压传感器开路停机</translation>
    </message>
    <message>
        <source>Only differences</source>
        <translation>只显示差异</translation>
    </message>
    <message>
        <source>Open Circuit Action</source>
        <translation>开路动作</translation>
    </message>
    <message>
        <source>Open to activate</source>
        <translation>断开有效</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Over battery</source>
        <translation>电池过压警告</translation>
    </message>
    <message>
        <source>Over speed</source>
        <translation>超速报警停机</translation>
    </message>
    <message>
        <source>Overcurrent Delay</source>
        <translation>过流延时</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Parity bit :</source>
        <translation>奇偶校验位</translation>
    </message>
    <message>
        <source>Password error! Please try again!</source>
        <translation>口令错误！ 请重试！</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Percentage OverCurrent Warn</source>
        <translation>发电过流警告百分比</translation>
    </message>
    <message>
        <source>Percentage overcurrent</source>
        <translation>过载电流百分比</translation>
    </message>
    <message>
        <source>Poles</source>
        <translation>极</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Port %1</source>
        <translation>端口 %1</translation>
    </message>
    <message>
        <source>Power Factor</source>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Power factor</source>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>预热时间</translation>
    </message>
    <message>
        <source>Preheat time</source>
        <translation>开机预热延时</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>RPM</source>
        <translation>RPM</translation>
    </message>
    <message>
        <source>Range: %1 … %2</source>
        <translation>范围：%1 … %2</translation>
    </message>
    <message>
        <source>Re-Enter new password:</source>
        <translation>再次输入新密码</translation>
    </message>
    <message>
        <source>Reactive power</source>
        <translation>无功功率</translation>
    </message>
    <message>
        <source>Read the config error</source>
        <translation>读配置错误</translation>
    </message>
    <message>
        <source>Read the config successfully!</source>
        <translation>     读配置完成！     <byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Readings</source>
        <translation>测量值</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Recording stopped: %1</source>
        <translation>记录已停止: %1</translation>
    </message>
    <message>
        <source>Recording to %1</source>
        <translation>正在记录到 %1</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>Register %1</source>
        <translation>寄存器 %1</translation>
    </message>
    <message>
        <source>Relay outputs</source>
        <translation>模块继电器输出</translation>
    </message>
    <message>
        <source>Remote command</source>
        <translation>遥控命令</translation>
    </message>
    <message>
        <source>Report...</source>
        <translation>报告...</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>复原缩放</translation>
    </message>
    <message>
        <source>Response (ms)</source>
        <translation>响应时间 (ms)</translation>
    </message>
    <message>
        <source>Response time min / mean / max: %1 / %2 / %3 ms</source>
        <translation>响应时间 最小 / 平均 / 最大: %1 / %2 / %3 ms</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Restore the configuration the controller held before the write?</source>
        <translation>是否恢复写入前控制器中的配置？</translation>
    </message>
    <message>
        <source>Run time</source>
        <translation>运行时间</translation>
    </message>
    <message>
        <source>Running Time</source>
        <translation>机组自检时间</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>俄文</translation>
    </message>
    <message>
        <source>SHUTDOWN</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Safe time</source>
        <translation>安全运行延时</translation>
    </message>
    <message>
        <source>Safe writing</source>
        <translation>安全写入</translation>
    </message>
    <message>
        <source>Safety on delay</source>
        <translation>安全运行时间</translation>
    </message>
    <message>
        <source>Save PDF...</source>
        <translation>保存 PDF...</translation>
    </message>
    <message>
        <source>Save as text</source>
        <translation>保存为文本</translation>
    </message>
    <message>
        <source>Se&amp;tup </source>
        <translation>安装(&amp;T)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Search cancelled: %1 found.</source>
        <translation>查找已取消：找到 %1 个。</translation>
    </message>
    <message>
        <source>Security Access</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>安全设置</translation>
    </message>
    <message>
        <source>Self Test Enable</source>
        <translation>自检使能</translation>
    </message>
    <message>
        <source>Sender curves</source>
        <translation>传感器曲线</translation>
    </message>
    <message>
        <source>Sensing options</source>
        <translation>机组选项</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Set All</source>
        <translation>设置全部</translation>
    </message>
    <message>
        <source>Set Generator energy to</source>
        <translation>设置发电机电能</translation>
    </message>
    <message>
        <source>Set counter</source>
        <translation>设置计数器</translation>
    </message>
    <message>
        <source>Set number of starts to</source>
        <translation>设置起动次数</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>模块地址设置</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <comment>vocabulary</comment>
        <translation>报警停机</translation>
    </message>
    <message>
        <source>Single phase,2 wire</source>
        <translation>单相2线</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>时间跨度</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>西班牙文</translation>
    </message>
    <message>
        <source>Sparkplug group</source>
        <translation>Sparkplug 组</translation>
    </message>
    <message>
        <source>Speed lose Delay</source>
        <translation>速度信号丢失</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起动</translation>
    </message>
    <message>
        <source>Start Delay</source>
        <translation>开机延时</translation>
    </message>
    <message>
        <source>Start Idle Delay</source>
        <translation>开机怠速时间</translation>
    </message>
    <message>
        <source>Start Timers</source>
        <translation>  开机定时器</translation>
    </message>
    <message>
        <source>Start Warm up</source>
        <translation>开机暖机延时</translation>
    </message>
    <message>
        <source>Start delay</source>
        <translation>开机延时</translation>
    </message>
    <message>
        <source>Start idle</source>
        <translation>开机怠速延时</translation>
    </message>
    <message>
        <source>Start relay active</source>
        <translation>起动继电器输出</translation>
    </message>
    <message>
        <source>Starting options</source>
        <translation>起动选项</translation>
    </message>
    <message>
        <source>State</source>
        <translation>机组状态</translation>
    </message>
    <message>
        <source>State</source>
        <comment>historyevent</comment>
        <translation>状态</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>站号</translation>
    </message>
    <message>
        <source>Stations from</source>
        <translation>站号从</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Step: %1</source>
        <translation>步长：%1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>captions</comment>
        <translation>停机模式</translation>
    </message>
    <message>
        <source>Stop Delay</source>
        <translation>停机延时</translation>
    </message>
    <message>
        <source>Stop Idle Delay</source>
        <translation>停机怠速时间</translation>
    </message>
    <message>
        <source>Stop bit :</source>
        <translation>停止位</translation>
    </message>
    <message>
        <source>Stop delay</source>
        <translation>停机延时</translation>
    </message>
    <message>
        <source>Stop idle</source>
        <translation>停机怠速延时</translation>
    </message>
    <message>
        <source>Stop mode</source>
        <translation>停机模式</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Superuser</source>
        <translation>超级用户</translation>
    </message>
    <message>
        <source>Tachometer</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术员</translation>
    </message>
    <message>
        <source>Temp sensor open</source>
        <translation>温度传感器开路警告</translation>
    </message>
    <message>
        <source>Temp sensor open</source>
        <comment>statusdisplay</comment>
        <translation>温度传感器开路停机</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Temperature Sensor</source>
        <translation>温度传感器</translation>
    </message>
    <message>
        <source>Temperature sender curve</source>
        <translation>温度传感器曲线</translation>
    </message>
    <message>
        <source>Temperature2</source>
        <translation>温度2</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>试机</translation>
    </message>
    <message>
        <source>Test</source>
        <comment>captions</comment>
        <translation>试机模式</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>The COM can&apos;t open!</source>
        <translation>COM口打开错误！       </translation>
    </message>
    <message>
        <source>The backup could not be saved (%1).
Nothing has been written.</source>
        <translation>无法保存备份（%1）。
尚未写入任何参数。</translation>
    </message>
    <message>
        <source>The configuration could not be read back to check it.</source>
        <translation>无法读回配置进行校验。</translation>
    </message>
    <message>
        <source>The configuration could not be read from the controller.</source>
        <translation>无法从控制器读取配置。</translation>
    </message>
    <message>
        <source>The configuration has %1 unsaved changes.
Save them to a file first?</source>
        <translation>配置有 %1 处修改尚未保存。
是否先保存到文件？</translation>
    </message>
    <message>
        <source>The configuration on the controller could not be read for the backup.
Nothing has been written.</source>
        <translation>无法读取控制器上的配置用于备份。
尚未写入任何参数。</translation>
    </message>
    <message>
        <source>The controller already holds these values.</source>
        <translation>控制器已保存这些参数值。</translation>
    </message>
    <message>
        <source>The controller does not hold what was written:
%1</source>
        <translation>控制器中的参数与写入的不一致：
%1</translation>
    </message>
    <message>
        <source>The controller is an %1; the configuration is for an %2.</source>
        <translation>控制器为%1，而配置为%2。</translation>
    </message>
    <message>
        <source>The controller&apos;s software version is below 20: every parameter will be written.</source>
        <translation>控制器软件版本低于 20：将写入全部参数。</translation>
    </message>
    <message>
        <source>The error margin is too big,Can&apos;t adjust!</source>
        <translation>误差太大，不能整定！</translation>
    </message>
    <message>
        <source>The generator set is supplying the load.
Stop it now?</source>
        <translation>发电机组正在带载运行。
确定现在停机吗？</translation>
    </message>
    <message>
        <source>The history database cannot be opened: %1</source>
        <translation>无法打开历史记录数据库: %1</translation>
    </message>
    <message>
        <source>The module type changes: every parameter will be written.</source>
        <translation>模块类型将改变：将写入全部参数。</translation>
    </message>
    <message>
        <source>The password file can&apos;t be written!</source>
        <translation>口令文件写入错误！</translation>
    </message>
    <message>
        <source>The password file cannot be read, so only the master passwords can log in.
%1
Ask the administrator to repair or remove it (a missing file is created empty).</source>
        <translation>无法读取口令文件，只能用超级口令登录。
%1
请管理员修复或删除该文件（文件不存在时会重新建立空文件）。</translation>
    </message>
    <message>
        <source>The previous configuration could not be restored completely.
Backup: %1</source>
        <translation>未能完全恢复先前的配置。
备份：%1</translation>
    </message>
    <message>
        <source>The previous configuration has been restored.</source>
        <translation>已恢复先前的配置。</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; does not fit a configuration file field.
The file was not saved.</source>
        <translation>参数“%1”的值无法写入配置文件。
文件未保存。</translation>
    </message>
    <message>
        <source>The write stopped after %1 of %2 registers.</source>
        <translation>写入在 %2 个寄存器中的第 %1 个之后中止。</translation>
    </message>
    <message>
        <source>Threshold 1</source>
        <translation>  阈值1</translation>
    </message>
    <message>
        <source>Threshold 2</source>
        <translation>  阈值2</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Tool version</source>
        <translation>工具版本</translation>
    </message>
    <message>
        <source>Traffic</source>
        <translation>通讯监视</translation>
    </message>
    <message>
        <source>Transfer rest</source>
        <translation>开关转换间隔延时</translation>
    </message>
    <message>
        <source>Transfer rest Delay</source>
        <translation>开关转换间隔时间</translation>
    </message>
    <message>
        <source>Transmitting</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Trends</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>土耳其语</translation>
    </message>
    <message>
        <source>Ua</source>
        <translation>Ua</translation>
    </message>
    <message>
        <source>Ub</source>
        <translation>Ub</translation>
    </message>
    <message>
        <source>Uc</source>
        <translation>Uc</translation>
    </message>
    <message>
        <source>Under battery</source>
        <translation>电池欠压警告</translation>
    </message>
    <message>
        <source>Under speed</source>
        <translation>欠速报警停机</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation>单位：%1</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的修改</translation>
    </message>
    <message>
        <source>User defined resistive type</source>
        <translation>自定义电阻型</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>VDO</source>
        <translation>VDO</translation>
    </message>
    <message>
        <source>VOLVO-EC</source>
        <translation>VOLVO-EC</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Value under cursor</source>
        <translation>当前选项数值</translation>
    </message>
    <message>
        <source>Verified: the controller holds the whole configuration (%1 registers checked, %2 written).</source>
        <translation>校验通过：控制器保存了完整的配置（校验 %1 个寄存器，其中写入 %2 个）。</translation>
    </message>
    <message>
        <source>View curve</source>
        <translation>查看曲线</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Wait stop</source>
        <translation>等待发电机停稳</translation>
    </message>
    <message>
        <source>Warm Up Delay</source>
        <translation>高速暖机时间</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>shelltexts</comment>
        <translation>警  告</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>shelltexts 2</comment>
        <translation>通讯口设置错误</translation>
    </message>
    <message>
        <source>Water Temp</source>
        <translation>水温</translation>
    </message>
    <message>
        <source>Write all</source>
        <translation>全部写入</translation>
    </message>
    <message>
        <source>Write changed only</source>
        <translation>只写入改变的参数</translation>
    </message>
    <message>
        <source>Write error</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>Write preview</source>
        <translation>写入预览</translation>
    </message>
    <message>
        <source>Write progress</source>
        <translation>写入进程</translation>
    </message>
    <message>
        <source>Write stopped</source>
        <translation>写入中止</translation>
    </message>
    <message>
        <source>Write the config successfully!</source>
        <translation>写入完成</translation>
    </message>
    <message>
        <source>Write these changes to the controller? [y/N] </source>
        <translation>将这些改变写入控制器吗？[y/N] </translation>
    </message>
    <message>
        <source>Written, not checked.</source>
        <translation>已写入，未校验。</translation>
    </message>
    <message>
        <source>Written:
%1</source>
        <translation>已写入：
%1</translation>
    </message>
    <message>
        <source>a file...</source>
        <translation>文件...</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>an inventory starts with the header line name,port,station</source>
        <translation>清单的第一行必须是标题行 name,port,station</translation>
    </message>
    <message>
        <source>answer from station %1</source>
        <translation>应答来自站号 %1</translation>
    </message>
    <message>
        <source>answer of %1 bytes where %2 were expected</source>
        <translation>应答 %1 字节，应为 %2 字节</translation>
    </message>
    <message>
        <source>answer to function %1</source>
        <translation>应答功能码为 %1</translation>
    </message>
    <message>
        <source>answer with a bad CRC (noise on the line?)</source>
        <translation>应答校验码（CRC）错误（线路干扰？）</translation>
    </message>
    <message>
        <source>answered</source>
        <translation>已应答</translation>
    </message>
    <message>
        <source>as the reference</source>
        <translation>与参考相同</translation>
    </message>
    <message>
        <source>backup needs -o DIR</source>
        <translation>backup 需要 -o DIR</translation>
    </message>
    <message>
        <source>backup takes no file; the controllers come from --inventory</source>
        <translation>backup 不接受文件参数；控制器来自 --inventory</translation>
    </message>
    <message>
        <source>bad</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>bad CRC</source>
        <translation>CRC错误</translation>
    </message>
    <message>
        <source>cannot connect</source>
        <translation>无法连接</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <source>cannot open</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>cannot read the configuration from station %1 on %2</source>
        <translation>无法从 %2 上的站 %1 读取配置</translation>
    </message>
    <message>
        <source>cannot read the controller&apos;s configuration; nothing was written</source>
        <translation>无法读取控制器的配置；未写入任何内容</translation>
    </message>
    <message>
        <source>cannot save the backup (%1); nothing was written</source>
        <translation>无法保存备份（%1）；未写入任何内容</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>选中</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>未选</translation>
    </message>
    <message>
        <source>compare-fleet needs one REFERENCE.Krv</source>
        <translation>compare-fleet 需要一个参考文件 REFERENCE.Krv</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>connection closed</source>
        <translation>连接已关闭</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>cycle %1</source>
        <translation>周期 %1</translation>
    </message>
    <message>
        <source>device busy</source>
        <translation>从站设备忙</translation>
    </message>
    <message>
        <source>device failure</source>
        <translation>从站设备故障</translation>
    </message>
    <message>
        <source>exception code</source>
        <translation>异常码</translation>
    </message>
    <message>
        <source>flywheel teeth(*10)</source>
        <translation>飞轮齿数(*10)</translation>
    </message>
    <message>
        <source>get needs FILE.Krv or --port</source>
        <translation>get 需要 FILE.Krv 或 --port</translation>
    </message>
    <message>
        <source>h</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <source>illegal function</source>
        <translation>非法功能码</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>被其他程序占用</translation>
    </message>
    <message>
        <source>kPa</source>
        <translation>kPa</translation>
    </message>
    <message>
        <source>kW</source>
        <translation>有功功率</translation>
    </message>
    <message>
        <source>line %1: no port</source>
        <translation>第 %1 行：没有端口</translation>
    </message>
    <message>
        <source>line %1: the name &quot;%2&quot; cannot start a file name (1 to 100 characters, none of / \ : * ? &quot; &lt; &gt; |, not starting with a dot)</source>
        <translation>第 %1 行：名称“%2”不能用作文件名（1 到 100 个字符，不含 / \ : * ? &quot; &lt; &gt; |，不以点开头）</translation>
    </message>
    <message>
        <source>line %1: the name %2 is used on line %3 already</source>
        <translation>第 %1 行：名称 %2 已在第 %3 行使用</translation>
    </message>
    <message>
        <source>line %1: the station must be a number from 1 to 254</source>
        <translation>第 %1 行：站号必须是 1 到 254 之间的数字</translation>
    </message>
    <message>
        <source>line %1: three fields expected (name,port,station)</source>
        <translation>第 %1 行：应为三个字段（name,port,station）</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>name	module	version	result	time</source>
        <translation>名称	模块	版本	结果	用时</translation>
    </message>
    <message>
        <source>needs --inventory FILE.csv</source>
        <translation>需要 --inventory FILE.csv</translation>
    </message>
    <message>
        <source>no answer from station %1 on %2</source>
        <translation>站号 %1 在 %2 上无应答</translation>
    </message>
    <message>
        <source>no answer within %1 ms</source>
        <translation>%1 毫秒内无应答</translation>
    </message>
    <message>
        <source>no port</source>
        <translation>无通讯口</translation>
    </message>
    <message>
        <source>no valid answer</source>
        <translation>没有有效应答</translation>
    </message>
    <message>
        <source>not confirmed</source>
        <translation>未确认</translation>
    </message>
    <message>
        <source>not on a terminal, nobody to ask: give --yes to write</source>
        <translation>不在终端上，无法确认：写入需要 --yes</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>未打开</translation>
    </message>
    <message>
        <source>nothing was written</source>
        <translation>未写入任何内容</translation>
    </message>
    <message>
        <source>off</source>
        <translation>未选</translation>
    </message>
    <message>
        <source>off</source>
        <comment>settingtexts</comment>
        <translation>关</translation>
    </message>
    <message>
        <source>off</source>
        <comment>readoutnames</comment>
        <translation>灭</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正确</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>on</source>
        <comment>parameterdefs</comment>
        <translation>选中</translation>
    </message>
    <message>
        <source>on (green)</source>
        <translation>亮（绿）</translation>
    </message>
    <message>
        <source>on (red)</source>
        <translation>亮（红）</translation>
    </message>
    <message>
        <source>on (yellow)</source>
        <translation>亮（黄）</translation>
    </message>
    <message>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>permission denied: add the user to the dialout group (sudo usermod -aG dialout $USER), then log in again</source>
        <translation>没有权限：请把用户加入 dialout 组（sudo usermod -aG dialout $USER），然后重新登录</translation>
    </message>
    <message>
        <source>port busy</source>
        <translation>通讯口被占用</translation>
    </message>
    <message>
        <source>port lost</source>
        <translation>通讯口丢失</translation>
    </message>
    <message>
        <source>port reopened</source>
        <translation>通讯口已重新打开</translation>
    </message>
    <message>
        <source>pressure 2 open shutdown</source>
        <translation>压力传感器2开路停机</translation>
    </message>
    <message>
        <source>pressure 2 open warn</source>
        <translation>压力传感器2开路警告</translation>
    </message>
    <message>
        <source>register %1 cannot be written to a configuration file</source>
        <translation>寄存器 %1 无法写入配置文件</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>scan stopped: %1</source>
        <translation>扫描中止：%1</translation>
    </message>
    <message>
        <source>set needs FILE.Krv or --port</source>
        <translation>set 需要 FILE.Krv 或 --port</translation>
    </message>
    <message>
        <source>set needs at least one KEY=VALUE</source>
        <translation>set 至少需要一个 键=值</translation>
    </message>
    <message>
        <source>standard output cannot be written; the recording stopped</source>
        <translation>无法写入标准输出，记录已停止</translation>
    </message>
    <message>
        <source>station %1 answered wrongly: %2</source>
        <translation>站号 %1 应答有误：%2</translation>
    </message>
    <message>
        <source>station %1 could not be asked: %2</source>
        <translation>站号 %1 无法询问：%2</translation>
    </message>
    <message>
        <source>temp 2 open shutdown</source>
        <translation>温度传感器2开路停机</translation>
    </message>
    <message>
        <source>temp 2 open warn</source>
        <translation>温度传感器2开路警告</translation>
    </message>
    <message>
        <source>the connection dropped</source>
        <translation>网络连接已断开</translation>
    </message>
    <message>
        <source>the controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>the controller did not answer the version read</source>
        <translation>控制器未应答版本读取</translation>
    </message>
    <message>
        <source>the controller does not hold what was written: %1</source>
        <translation>控制器中的参数与写入的不一致：%1</translation>
    </message>
    <message>
        <source>the controller refused the request: exception %1 (%2)</source>
        <translation>控制器拒绝请求：异常码 %1（%2）</translation>
    </message>
    <message>
        <source>the controller&apos;s answer has a bad CRC</source>
        <translation>控制器的应答 CRC 错误</translation>
    </message>
    <message>
        <source>the factory defaults</source>
        <translation>出厂默认值</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another user and is not used</source>
        <translation>文件夹 %1 属于其他用户，不予使用</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>the folder %1 is writable by other users and is not used</source>
        <translation>文件夹 %1 可被其他用户写入，不予使用</translation>
    </message>
    <message>
        <source>the identification of station %1 failed: %2; retrying every cycle</source>
        <translation>站号 %1 识别失败：%2；每个周期重试</translation>
    </message>
    <message>
        <source>the inventory names no controller</source>
        <translation>清单中没有任何控制器</translation>
    </message>
    <message>
        <source>the line never fell silent (noise on the line?)</source>
        <translation>线路一直不静默（线路干扰？）</translation>
    </message>
    <message>
        <source>the port went away (adapter unplugged?)</source>
        <translation>通讯口已断开（适配器被拔出？）</translation>
    </message>
    <message>
        <source>the request could not be sent</source>
        <translation>请求发送失败</translation>
    </message>
    <message>
        <source>the write echo does not repeat the register and value</source>
        <translation>写入回应与所写地址和数值不符</translation>
    </message>
    <message>
        <source>the write stopped (%1) after %2 of %3 registers; backup: %4</source>
        <translation>写入中止（%1），已写入 %3 个寄存器中的 %2 个；备份：%4</translation>
    </message>
    <message>
        <source>there is no port %1 on this machine</source>
        <translation>本机没有端口 %1</translation>
    </message>
    <message>
        <source>time-out</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>to</source>
        <translation>到</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <source>value out of range, nothing sent</source>
        <translation>数值超出范围，未发送</translation>
    </message>
    <message>
        <source>verified: the controller holds the %1 registers written</source>
        <translation>校验通过：控制器已保存写入的 %1 个寄存器</translation>
    </message>
    <message>
        <source>voltage can&apos;t be 0!</source>
        <translation>电压不能为0！</translation>
    </message>
    <message>
        <source>writing %1 failed%2: the recording stopped; the lines recorded before are kept</source>
        <translation>写入 %1 失败%2：记录已停止，之前记录的数据行已保留</translation>
    </message>
    <message>
        <source>wrong answer</source>
        <translation>应答不符</translation>
    </message>
    <message>
        <source>wrong length</source>
        <translation>长度错误</translation>
    </message>
    <message>
        <source>wrote %1 registers to %2</source>
        <translation>已向 %2 写入 %1 个寄存器</translation>
    </message>
    <message>
        <source>wrote %1 registers to %2; backup: %3</source>
        <translation>已向 %2 写入 %1 个寄存器；备份：%3</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>01 Common alarm</source>
        <translation>01 公共报警输出</translation>
    </message>
    <message>
        <source>02 Energized to stop</source>
        <translation>02 得电停机控制</translation>
    </message>
    <message>
        <source>03 Idle control</source>
        <translation>03 怠速控制</translation>
    </message>
    <message>
        <source>04 Preheat control</source>
        <translation>04 预热控制</translation>
    </message>
    <message>
        <source>07 Open ATS</source>
        <translation>07 分闸</translation>
    </message>
    <message>
        <source>10 Generator run output</source>
        <translation>10 机组运行输出</translation>
    </message>
    <message>
        <source>11 Fuel pump control</source>
        <translation>11 燃油泵控制</translation>
    </message>
    <message>
        <source>12 High speed control</source>
        <translation>12 高速控制</translation>
    </message>
    <message>
        <source>13 In auto mode</source>
        <translation>13 系统在自动模式</translation>
    </message>
    <message>
        <source>14 Fuel relay output</source>
        <translation>14 燃油继电器输出</translation>
    </message>
    <message>
        <source>15 Excite generator</source>
        <translation>15 充磁输出</translation>
    </message>
    <message>
        <source>16 Cooler output</source>
        <translation>16 冷却风机输出</translation>
    </message>
    <message>
        <source>17 Louver control</source>
        <translation>17 百叶窗控制</translation>
    </message>
    <message>
        <source>%1 cannot be read%2.</source>
        <translation>无法读取 %1%2。</translation>
    </message>
    <message>
        <source>%1 could not be written%2; an existing file of that name is unchanged.</source>
        <translation>无法写入 %1%2；原有的文件保持不变。</translation>
    </message>
    <message>
        <source>The Com%1 can&apos;t open! Please select other one!</source>
        <translation>Com%1口打开错误！请重新设置！</translation>
    </message>
    <message>
        <source>outside %1</source>
        <translation>超出范围 %1</translation>
    </message>
    <message>
        <source>%1: %2 is outside %3, not taken; %4 kept</source>
        <translation>%1：%2 超出范围 %3，未采用；保留 %4</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>……另有 %1 个参数</translation>
    </message>
    <message>
        <source>sender curves: %1 points</source>
        <translation>传感器曲线：%1 个点</translation>
    </message>
    <message>
        <source>Link lost since %1 — the values shown are the last ones received</source>
        <translation>通讯中断，始于 %1 —— 显示的是最后收到的数值</translation>
    </message>
    <message>
        <source>Set the controller&apos;s counter &quot;%1&quot; to %2?
The count it holds now is overwritten.</source>
        <translation>将控制器的计数器“%1”设为 %2？
现有的计数将被覆盖。</translation>
    </message>
    <message>
        <source>: read %1</source>
        <translation>：读到 %1</translation>
    </message>
    <message>
        <source>The resistance values must rise from left to right.
Point %1 (%2 Ohms) is below point %3 on its left (%4 Ohms).</source>
        <translation>电阻值必须从左到右递增。
第 %1 点（%2 欧姆）小于它左边的第 %3 点（%4 欧姆）。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>06 Close mains</source>
        <translation>06 市电合闸</translation>
    </message>
    <message>
        <source>06 Not used</source>
        <translation>06 保留</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>fleetwindow</comment>
        <translation>密钥</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1：文件不存在</translation>
    </message>
    <message>
        <source>CA certificate of the broker</source>
        <translation>代理服务器的 CA 证书</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA 证书</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>证书</translation>
    </message>
    <message>
        <source>Client certificate</source>
        <translation>客户端证书</translation>
    </message>
    <message>
        <source>Client key</source>
        <translation>客户端密钥</translation>
    </message>
    <message>
        <source>PEM file</source>
        <translation>PEM 文件</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>The client certificate and its key go together.</source>
        <translation>客户端证书和其密钥须一同给出。</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>mqtt://HOST:PORT, or mqtts://HOST:PORT for TLS</source>
        <translation>mqtt://HOST:PORT，TLS 加密用 mqtts://HOST:PORT</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Current</source>
        <comment>modifiedtexts</comment>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Factory default</source>
        <comment>modifiedtexts</comment>
        <translation>出厂默认值</translation>
    </message>
    <message>
        <source>%1 parameters differ from the factory defaults.</source>
        <translation>%1 个参数与出厂默认值不同。</translation>
    </message>
    <message>
        <source>%1 parameters differ from the factory defaults; %2 differ from the last read from the controller (marked ●).</source>
        <translation>%1 个参数与出厂默认值不同；%2 个与上次从控制器读取的不同（标有 ●）。</translation>
    </message>
    <message>
        <source>Differs from the last read from the controller</source>
        <translation>与上次从控制器读取的不同</translation>
    </message>
    <message>
        <source>Double-click or Enter: the parameter on its page.</source>
        <translation>双击或回车：转到参数所在的页。</translation>
    </message>
    <message>
        <source>Last read</source>
        <translation>上次读取</translation>
    </message>
    <message>
        <source>Modified (%1)</source>
        <translation>已修改 (%1)</translation>
    </message>
    <message>
        <source>Nothing has been read from the controller yet.</source>
        <translation>尚未从控制器读取配置。</translation>
    </message>
    <message>
        <source>Parameters that differ from the factory defaults or from the last read (Ctrl+M); press again for the pages</source>
        <translation>与出厂默认值或上次读取不同的参数 (Ctrl+M)；再按一次回到参数页</translation>
    </message>
    <message>
        <source>Function</source>
        <comment>configeditorpage</comment>
        <translation>功能</translation>
    </message>
    <message>
        <source>Active sense</source>
        <translation>有效方式</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>减少</translation>
    </message>
    <message>
        <source>Generator voltage, L-L</source>
        <translation>发电电压 L-L</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>增加</translation>
    </message>
    <message>
        <source>Mains voltage, L-L</source>
        <translation>市电电压 L-L</translation>
    </message>
    <message>
        <source>Modified parameters</source>
        <translation>已修改的参数</translation>
    </message>
</context>
</TS>
